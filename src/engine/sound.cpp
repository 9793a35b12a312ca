#include "sound.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace ardanel {

namespace {

constexpr int BIG_ENDIAN_HOST = std::endian::native == std::endian::big ? 1 : 0;

// The bytes being read by libvorbisfile, as a file it can seek in.
struct MemoryFile {
    std::string_view bytes;
    size_t at = 0;
};

size_t _read(void* out, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    const size_t want = size * count;
    const size_t n = std::min(want, f->bytes.size() - f->at);
    std::memcpy(out, f->bytes.data() + f->at, n);
    f->at += n;
    return size ? n / size : 0;
}

int _seek(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(f->bytes.size());
    ogg_int64_t to = whence == SEEK_SET   ? offset
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->at) + offset
                                          : size + offset;
    if (to < 0 || to > size) return -1;
    f->at = static_cast<size_t>(to);
    return 0;
}

long _tell(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->at);
}

// Whether the bytes are a chain of whole Ogg pages that ends on the stream's last page. A file
// cut short ends in the middle of a page, or on a page that is not the last one; libvorbisfile
// itself would play such a file up to the cut.
bool _whole_pages(std::string_view b) {
    size_t at = 0;
    bool last = false;
    while (at < b.size()) {
        if (b.size() - at < 27 || b.substr(at, 4) != "OggS") return false;
        const auto flags = static_cast<unsigned char>(b[at + 5]);
        const size_t segments = static_cast<unsigned char>(b[at + 26]);
        if (b.size() - at < 27 + segments) return false;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(b[at + 27 + i]);
        at += 27 + segments + body;
        if (at > b.size()) return false;
        last = (flags & 0x04) != 0;
    }
    return last;
}

}  // namespace

SoundPtr decode_ogg(std::string_view bytes) {
    if (!_whole_pages(bytes)) return nullptr;
    MemoryFile file{bytes};
    OggVorbis_File vf;
    const ov_callbacks callbacks{_read, _seek, nullptr, _tell};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return nullptr;
    auto sound = std::make_shared<Sound>();
    bool ok = ov_streams(&vf) == 1;
    const vorbis_info* info = ok ? ov_info(&vf, 0) : nullptr;
    const ogg_int64_t total = ok ? ov_pcm_total(&vf, 0) : -1;
    ok = info && (info->channels == 1 || info->channels == 2) && info->rate > 0 &&
         info->rate <= 192000 && total >= 0 && total <= MAX_SOUND_FRAMES;
    if (ok) {
        sound->rate = static_cast<int>(info->rate);
        sound->channels = info->channels;
        sound->samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(info->channels));
        char buffer[8192];
        for (;;) {
            int section = 0;
            const long n = ov_read(&vf, buffer, sizeof buffer, BIG_ENDIAN_HOST, 2, 1, &section);
            if (n == 0) break;
            // A hole or a bad page anywhere: the whole sound is refused.
            if (n < 0 || section != 0 || n % (2 * info->channels) != 0) {
                ok = false;
                break;
            }
            const size_t at = sound->samples.size();
            sound->samples.resize(at + static_cast<size_t>(n) / 2);
            std::memcpy(sound->samples.data() + at, buffer, static_cast<size_t>(n));
            if (static_cast<int64_t>(sound->frames()) > MAX_SOUND_FRAMES) {
                ok = false;
                break;
            }
        }
    }
    ov_clear(&vf);
    if (!ok || sound->samples.empty()) return nullptr;
    return sound;
}

}  // namespace ardanel
