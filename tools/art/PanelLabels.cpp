#include "PanelLabels.h"

#include "ControlPartsDrawer.h"
#include "editor/EditorLayout.h"

namespace
{
using Layout = EditorLayout;

// A knob's name sits this far below the bottom of the knob.
constexpr float nameDrop = 12.0f;
// A heading's ink ends this far above the control it heads, nearer to it than to the control
// above.
constexpr float headingGap = 2.0f;
// The master heading stands clear of the faders' top marks.
constexpr float masterHeadingGap = 12.0f;
// A fader's name runs up this far left of its fader's box, next to its own scale.
constexpr float faderNameGap = 1.0f;
// A channel letter's top lies this far below its lamp column, clear of the meter's well.
constexpr float channelLetterDrop = 6.0f;
// Space between a heading's text and its rules.
constexpr float ruleGap = 5.0f;

// The sections' outer edges, where the headings' rules end.
constexpr juce::Range<float> toneSpan { 563.0f, 671.0f };
constexpr juce::Range<float> spaceSpan { 686.0f, 844.0f };
constexpr juce::Range<float> masterSpan { 852.0f, 984.0f };
} // namespace

juce::Rectangle<float> PanelLabels::Label::area() const
{
    auto bounds = ink.getBounds();
    for (const auto& line : ruleLines())
        bounds = bounds.getUnion (line);
    return bounds;
}

std::vector<juce::Rectangle<float>> PanelLabels::Label::ruleLines() const
{
    if (rule.isEmpty())
        return {};

    const auto text = ink.getBounds();
    const auto y = std::floor (text.getCentreY());
    return { { rule.getStart(), y, text.getX() - ruleGap - rule.getStart(), 2.0f },
             { text.getRight() + ruleGap, y, rule.getEnd() - text.getRight() - ruleGap, 2.0f } };
}

PanelLabels::PanelLabels (const DesignLanguage& designLanguage) : design (designLanguage)
{
    addKnobName ("TREBLE", Layout::trebleKnob.toFloat());
    addKnobName ("MID", Layout::midKnob.toFloat());
    addKnobName ("BASS", Layout::bassKnob.toFloat());
    addKnobName ("DECAY", Layout::spaceDecayKnob.toFloat());
    addKnobName ("LEVEL", Layout::spaceLevelKnob.toFloat());

    // The tone knobs weight the master section's bands; their heading stands level with the
    // room's. The room and the reverb each head the controls below them in the space column.
    const auto treble = Layout::trebleKnob.toFloat();
    const auto room = Layout::roomPicker.toFloat();
    const auto preset = Layout::presetPicker.toFloat();
    addHeading ("MASTER TONE", { treble.getCentreX(), room.getY() - headingGap }, toneSpan);
    addHeading ("ROOM", { room.getCentreX(), room.getY() - headingGap }, spaceSpan);
    addHeading ("REVERB", { preset.getCentreX(), preset.getY() - headingGap }, spaceSpan);

    const auto compression = Layout::compressionFader.toFloat();
    addHeading ("MASTER", { masterSpan.getStart() + masterSpan.getLength() * 0.5f, compression.getY() - masterHeadingGap },
                masterSpan);
    addFaderName ("COMPRESSION", compression);
    addFaderName ("VOLUME", Layout::volumeFader.toFloat());

    addChannelLetter ("L", Layout::meterLeft.toFloat(), true);
    addChannelLetter ("R", Layout::meterRight.toFloat(), false);
}

const std::vector<PanelLabels::Label>& PanelLabels::all() const noexcept
{
    return labels;
}

void PanelLabels::addKnobName (const juce::String& text, juce::Rectangle<float> knob)
{
    labels.push_back ({ text,
                        placedInk (text, design.labelFont(), {}, { knob.getCentreX(), knob.getBottom() + nameDrop },
                                   Anchor::bottomCentre),
                        {} });
}

void PanelLabels::addHeading (const juce::String& text, juce::Point<float> bottomCentre, juce::Range<float> rule)
{
    labels.push_back (
        { text, placedInk (text, design.labelFont(), {}, bottomCentre, Anchor::bottomCentre), rule });
}

// The faders stand too close for their names side by side: each name runs up just left of its
// own fader, next to the scale the track prints on that side, starting level with the track's
// foot; name, scale and slot repeat as one unit per fader.
void PanelLabels::addFaderName (const juce::String& text, juce::Rectangle<float> fader)
{
    const auto foot = fader.getBottom() - (float) ControlPartsDrawer::faderHandleLength * 0.5f;
    const auto quarterTurn = juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi);
    labels.push_back ({ text,
                        placedInk (text, design.labelFont(), quarterTurn, { fader.getX() - faderNameGap, foot },
                                   Anchor::bottomRight),
                        {} });
}

// The meter's columns are too narrow for a letter each over the middle: each letter stands
// under the well, centred on its column's outer edge, so that the two stay apart.
void PanelLabels::addChannelLetter (const juce::String& text, juce::Rectangle<float> meter, bool onLeft)
{
    const auto x = onLeft ? meter.getX() : meter.getRight();
    labels.push_back ({ text,
                        placedInk (text, design.channelFont(), {}, { x, meter.getBottom() + channelLetterDrop },
                                   Anchor::topCentre),
                        {} });
}

juce::Path PanelLabels::placedInk (const juce::String& text, const juce::Font& font, const juce::AffineTransform& turn,
                                   juce::Point<float> anchorPoint, Anchor anchor) const
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path ink;
    glyphs.createPath (ink);
    ink.applyTransform (turn);

    const auto bounds = ink.getBounds();
    const auto reference = anchor == Anchor::bottomCentre ? juce::Point<float> (bounds.getCentreX(), bounds.getBottom())
                           : anchor == Anchor::bottomRight  ? bounds.getBottomRight()
                                                            : juce::Point<float> (bounds.getCentreX(), bounds.getY());
    ink.applyTransform (juce::AffineTransform::translation (anchorPoint - reference));
    return ink;
}
