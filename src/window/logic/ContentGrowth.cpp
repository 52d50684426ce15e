#include "ContentGrowth.h"

#include <cmath>

const std::vector<GrowthAnchor>& MainWindowAnchors() {
    constexpr double All = 1.0;
    constexpr double Third = 1.0 / 3.0;
    // Name, then the share of the extra width and height by which it moves and grows.
    static const std::vector<GrowthAnchor> anchors = {
        // The groups and their fields widen; the "..." buttons and check boxes follow.
        {"GroupBox2", 0, 0, All, 0},
        {"GroupBox3", 0, 0, All, 0},
        {"GroupBox4", 0, 0, All, 0},
        {"Edit1", 0, 0, All, 0},
        {"Edit2", 0, 0, All, 0},
        {"Edit3", 0, 0, All, 0},
        {"Edit4", 0, 0, All, 0},
        {"Edit5", 0, 0, All, 0},
        {"Edit6", 0, 0, All, 0},
        {"Button1", All, 0, 0, 0},
        {"Button3", All, 0, 0, 0},
        {"Button4", All, 0, 0, 0},
        {"Button5", All, 0, 0, 0},
        {"Button6", All, 0, 0, 0},
        {"CheckBox1", All, 0, 0, 0},
        {"CheckBox3", All, 0, 0, 0},
        {"CheckBox4", All, 0, 0, 0},
        {"CheckBox5", All, 0, 0, 0},
        // The three text boxes share the extra height; their labels stay beside them.
        {"GroupBox1", 0, 0, All, All},
        {"Memo1", 0, 0, All, Third},
        {"Memo2", 0, Third, All, Third},
        {"Memo3", 0, 2 * Third, All, Third},
        {"Label6", 0, Third, 0, 0},
        {"Label7", 0, 2 * Third, 0, 0},
        // The column at the right follows the right edge.
        {"CheckBox9", All, 0, 0, 0},
        {"Button9", All, 0, 0, 0},
        {"RadioGroup2", All, 0, 0, 0},
        {"RadioGroup1", All, 0, 0, 0},
        {"Button11", All, 0, 0, 0},
        {"Button2", All, 0, 0, 0},
        {"Button8", All, 0, 0, 0},
        {"Button7", All, 0, 0, 0},
        {"Button10", All, 0, 0, 0},
    };
    return anchors;
}

namespace {

int Share(double share, int extra) {
    return static_cast<int>(std::lround(share * extra));
}

} // namespace

ControlRect GrownRect(const ControlRect& design, const GrowthAnchor& rule, int extraWidth,
                      int extraHeight) {
    // Edges are rounded, not lengths, so that controls sharing a height meet exactly.
    const int left = design.Left + Share(rule.MoveX, extraWidth);
    const int top = design.Top + Share(rule.MoveY, extraHeight);
    const int right = design.Left + design.Width + Share(rule.MoveX + rule.GrowWidth, extraWidth);
    const int bottom =
        design.Top + design.Height + Share(rule.MoveY + rule.GrowHeight, extraHeight);
    return {left, top, right - left, bottom - top};
}
