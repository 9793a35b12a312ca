/*
 * Builds a map from package path to file bytes, ready to be handed to a ScopedPackagedOverride as
 * KitStylesFramed does. It starts from the standard frame files, swaps in its own frames.json and
 * adds pictures for five pieces; panel, panel_light, button and button_alt get no picture here, so
 * theirs have to come from standard_frame_files().
 */
#pragma once
// A small frame description with every piece the kit asks for, painted in plain colours.

#include <map>
#include <string>

#include "engine/frame_fixture.h"

namespace ardanel::testing {

inline std::map<std::string, std::string> kit_frame_files() {
    auto files = standard_frame_files();
    // Assigning replaces the standard description as a whole. FrameAndTabs asks for
    // "resource_pill" and expects nothing, so that name has to stay out of this list.
    files["assets/ui/frames.json"] = R"({
        "panel": {"size": [64, 64], "slices": [16, 16, 16, 16], "inner": [10, 10, 10, 10]},
        "panel_light": {"size": [64, 64], "slices": [16, 16, 16, 16], "inner": [10, 10, 10, 10]},
        "button": {"size": [120, 100], "slices": [30, 20, 30, 20], "inner": [24, 20, 24, 28],
                   "mode": "row"},
        "button_pressed": {"size": [120, 100], "slices": [30, 20, 30, 20],
                           "inner": [24, 20, 24, 28], "mode": "row"},
        "button_alt": {"size": [120, 100], "slices": [30, 20, 30, 20], "inner": [24, 20, 24, 28],
                       "mode": "row"},
        "input": {"size": [100, 60], "slices": [20, 20, 20, 20], "inner": [12, 12, 12, 12],
                  "mode": "row"},
        "tab": {"size": [100, 60], "slices": [24, 16, 24, 16], "inner": [10, 10, 10, 10],
                "mode": "row"},
        "bar_rail": {"size": [100, 20], "slices": [10, 4, 10, 4], "inner": [3, 3, 3, 3],
                     "mode": "row"},
        "bar_fill": {"size": [100, 20], "slices": [10, 4, 10, 4], "inner": [0, 0, 0, 0],
                     "mode": "row"}
    })";
    auto add = [&](const std::string& piece, const QImage& img) {
        files["assets/ui/frames/" + piece + ".png"] = png_bytes(img);
    };
    add("button_pressed", banded_picture(120, 100, 20, QColor(190, 140, 40), QColor(90, 60, 10)));
    add("input", banded_picture(100, 60, 12, QColor(120, 110, 170), QColor(25, 20, 49)));
    add("tab", banded_picture(100, 60, 12, QColor(200, 170, 90), QColor(60, 50, 100)));
    add("bar_rail", banded_picture(100, 20, 4, QColor(20, 16, 30), QColor(40, 35, 60)));
    // White and light grey, because UIKit::bar colours the fill through its tint: on white the
    // tint shows as it is.
    add("bar_fill", banded_picture(100, 20, 4, QColor(255, 255, 255), QColor(210, 210, 210)));
    return files;
}

}  // namespace ardanel::testing
