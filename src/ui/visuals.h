#pragma once
// The player's three comfort switches for decorative drawing, kept in graphismes.cfg.

#include <QObject>
#include <string>

namespace ardanel {

// Particles, flashes and decorative motion: every animated drawing asks before it draws or moves
// something purely decorative. None of them hides information.
class Visuals : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* PATH = "graphismes.cfg";
    static constexpr const char* SECTION = "effets";

    // Reads the switches from the settings file at `path` (all on when it cannot be read).
    explicit Visuals(std::string path, QObject* parent = nullptr);

    // The run's switches, read from graphismes.cfg of the per-user folder at the first call;
    // the motion switch also holds the frame clock's decorative updates.
    static Visuals& instance();

    bool particles() const { return _particles; }
    bool flashes() const { return _flashes; }
    bool motion() const { return _motion; }

    // Sets one switch by its key ("particles", "flashes", "motion"), writes the whole file and
    // emits changed, even when the value stays the same. Any other key does nothing at all.
    void set_option(const std::string& key, bool enabled);

  Q_SIGNALS:
    void changed();

  private:
    void _save() const;

    std::string _path;
    bool _particles = true;
    bool _flashes = true;
    bool _motion = true;
};

}  // namespace ardanel
