/*
 * Turns interleaved float samples into a complete Ogg Vorbis stream held in a string. Samples go
 * through the Vorbis analysis state as blocks, then packets, which the Ogg stream groups into
 * pages that are appended to the output. The three header packets go in first, and an empty write
 * after the last samples makes the encoder drain and mark the end.
 */
#include "vorbis_writer.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace ardanel::sound {

namespace {

// The page only points into memory owned by the stream, so its bytes are copied out before the
// next stream call.
void append_page(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

std::string encode_ogg(const Track& track, float quality, int serial) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (track.channels < 1 || vorbis_encode_init_vbr(&info, track.channels, RATE, quality) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::string out;
    ogg_page page;
    ogg_packet id, comments, books;
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &books);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &books);
    // The headers stand alone on their pages, before any audio.
    while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);

    const size_t frames = track.frames();
    constexpr size_t CHUNK = 4096;
    bool eos = false;
    for (size_t at = 0; !eos;) {
        // at never passes frames, so the subtraction cannot wrap. 1764000 frames give 430 full
        // chunks, one of 2720, then a round with n at 0.
        const size_t n = std::min(CHUNK, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // the end: the last granule gives the exact length
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                for (int c = 0; c < track.channels; ++c) {
                    // Vorbis wants one array per channel: in stereo, at 4096 with i 1 and c 1
                    // reads sample 8195.
                    buffer[c][i] = track.samples[(at + i) * track.channels + c];
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append_page(out, page);
                    if (ogg_page_eos(&page) != 0) eos = true;
                }
            }
        }
        // Guarantees that the loop ends after the empty write, even if no end page came out above.
        if (n == 0 && !eos) {
            // Whatever the last block left in the stream.
            while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);
            eos = true;
        }
    }

    // Reverse order of setup; info goes last because dsp keeps a pointer to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace ardanel::sound
