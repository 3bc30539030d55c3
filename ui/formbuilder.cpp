/*
 * Builds the main window's controls at fixed pixel places and records each one in FormFields
 * against its settings field as it is made. FormBuilder makes single controls. ControlStrip lays a
 * row of them out left to right, moving m_x past each one. Column stacks bulleted caption lines,
 * with strips under them, down the page, moving m_y, and keeps each line's caption segments. When
 * a column aligns, on request or when it is destroyed, caption parts are lined up in columns
 * across lines and each control is widened to fit its text.
 */
#include "ui/formbuilder.h"

#include "ui/controls.h"
#include "ui/custompairs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

namespace vbc {

namespace {

constexpr int kBulletSize = Bullet::kSize;
constexpr int kBulletSpace = 14; // from a bullet's left to the text of its line
constexpr int kStripIndent = 12; // a strip of controls starts this far right of its caption line
constexpr int kCheckHeight = 17;
constexpr int kCheckStep = 19;
constexpr int kLabelHeight = 15;
constexpr int kCaptionStep = 16;
constexpr int kStripStep = 27;
constexpr int kControlHeight = 20;
constexpr int kGap = 6;
constexpr int kNumberBoxWidth = 52;
constexpr int kColourBoxWidth = 38;
constexpr int kStepButtonWidth = 20;
constexpr int kSmallButtonWidth = 16;
constexpr int kColumnGap = 6; // between the parts of a caption
constexpr int kPathBoxWidth = 300;
constexpr int kBrowseWidth = 28;
constexpr int kEditWidth = 20;

QStringList Texts(const QList<const char*>& texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

} // namespace

int FormBuilder::buttonTextSpace(QAbstractButton& button, QStyle::ContentsType type)
{
    // One cached value for check boxes and one for all other kinds; a negative value means not yet
    // measured.
    int& space = type == QStyle::CT_CheckBox ? m_checkSpace : m_optionSpace;
    if (space < 0) {
        // As the button measures itself, with a sample caption: the room beside a caption is the same
        // whatever its length.
        const QStyle& style = *button.style();
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = QStringLiteral("x");
        const QFontMetrics metrics(button.font());
        const QSize text = style.itemTextRect(metrics, {}, Qt::TextShowMnemonic, false, option.text).size();
        // The space is the style's whole width for a one-letter caption less that letter's width;
        // e.g. a 27 px box around a 7 px "x" leaves 20.
        space = style.sizeFromContents(type, &option, text, &button).width() -
                metrics.boundingRect(option.text).width();
    }
    return space;
}

int FormBuilder::buttonWidth(QAbstractButton& button, QStyle::ContentsType type)
{
    // E.g. an 80 px caption beside a 20 px space makes a 100 px button.
    return buttonTextSpace(button, type) + m_widths.of(button.text());
}

Bullet* FormBuilder::bullet(QWidget* parent, int x, int y)
{
    auto* shape = new Bullet(parent);
    // Bullets are numbered across the whole builder, not per page.
    shape->setObjectName(ElementName("Shape1", m_bullets++));
    shape->move(x, y);
    return shape;
}

QGroupBox* FormBuilder::frame(QWidget* parent, const QRect& rect, const QString& title)
{
    auto* frame = new Frame(title, parent);
    frame->setGeometry(rect);
    return frame;
}

QLabel* FormBuilder::label(QWidget* parent, int x, int y, const QString& text)
{
    auto* label = new CaptionLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(x, y, m_widths.of(text), kLabelHeight);
    return label;
}

QCheckBox* FormBuilder::check(QWidget* parent, int x, int y, const CheckRow& row)
{
    auto* box = new CaptionCheckBox(QString::fromUtf8(row.caption), parent);
    box->setObjectName(QString::fromLatin1(row.name));
    // Starts checked as the start settings hold the row's field.
    box->setChecked(m_start.*row.field);
    box->setGeometry(x, y, buttonWidth(*box, QStyle::CT_CheckBox), kCheckHeight);
    // Recorded against its field, so the settings can be read back from the box later.
    m_fields.flags.append({row.field, box});
    return box;
}

QLineEdit* FormBuilder::box(QWidget* parent, const QRect& rect, const QString& name, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    return box;
}

QLineEdit* FormBuilder::box(QWidget* parent, const QRect& rect, const char* name,
                            QString CompileSettings::*field)
{
    QLineEdit* made = box(parent, rect, QString::fromLatin1(name), m_start.*field);
    // Recorded as a text binding, which a following Picker or Editor button attaches to.
    m_fields.texts.append({field, made});
    return made;
}

QPushButton* FormBuilder::button(QWidget* parent, const QRect& rect, const char* name, const QString& caption,
                                 BoxButton role)
{
    QPushButton* made = button(parent, rect, name, caption);
    if (role != BoxButton::None) {
        // A picker or editor button belongs to the box made just before it; one made before any
        // box is reported as a table fault.
        if (m_fields.texts.isEmpty())
            TableFault(name, "a box button without a box");
        // A Picker role fills the last binding's picker slot, and an Editor role its editor slot.
        FormFields::Text& text = m_fields.texts.last();
        (role == BoxButton::Picker ? text.picker : text.editor) = made;
    }
    return made;
}

QPushButton* FormBuilder::button(QWidget* parent, const QRect& rect, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    // Off, so focus on the button never makes it a default button.
    button->setAutoDefault(false);
    return button;
}

QButtonGroup* ControlStrip::group(const char* name, const QStringList& captions, int selected)
{
    // The group, not the parent, makes its buttons exclusive and moves the arrow keys among them, so
    // groups side by side never share a selection.
    auto* group = new QButtonGroup(m_parent);
    group->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions[i], m_parent);
        option->setObjectName(ElementName(name, i));
        // Only the option at `selected` starts checked; an index outside the captions leaves all
        // of them unchecked.
        option->setChecked(i == selected);
        const int width = m_b.buttonWidth(*option, QStyle::CT_RadioButton);
        // One pixel lower and two shorter than a box, so the option sits centred on the strip's
        // line.
        option->setGeometry(m_x, m_y + 1, width, kControlHeight - 2);
        // The id in the group is the option's index, 0 for the first caption.
        group->addButton(option, i);
        m_x += width + kGap;
    }
    return group;
}

ControlStrip& ControlStrip::choice(const char* name, const QStringList& captions, ChoiceField field)
{
    // The checked option comes from the field's value in the start settings.
    m_b.fields().choices.append({field, group(name, captions, field.get(m_b.start()))});
    return *this;
}

ControlStrip& ControlStrip::pair(const CustomPair& pair)
{
    const PairKind kind = KindOf(pair);
    const CustomValue& start = m_b.start().*pair.field;
    // Button 0 is the default caption and button 1 the custom one; the start value's custom flag
    // picks which is checked.
    QButtonGroup* buttons =
        group(pair.group, {QString::fromLatin1(pair.defaultCaption), QString::fromLatin1(pair.customCaption)},
              start.custom ? 1 : 0);

    // Keeps the custom button and the caption labels of the line above, which the column handed to
    // the strip.
    FormFields::Pair binding{&pair, pair.field, buttons->button(1), {}, {}, m_captions};
    // Colour rows get narrower boxes: 38 px against 52.
    const int boxWidth = kind == PairKind::ColourRow ? kColourBoxWidth : kNumberBoxWidth;
    for (int i = 0; i < pair.boxes.size(); ++i) {
        binding.boxes << m_b.box(m_parent, QRect(m_x, m_y, boxWidth, kControlHeight),
                                 QString::fromLatin1(pair.boxes[i]), start.texts.value(i));
        m_x += boxWidth + 2;
    }
    // Boxes sit 2 px apart, and the gap after the last is made up to kGap; e.g. two boxes from x =
    // 100 sit at 100 and 154, and the next control starts at 212, 6 px after the second box ends.
    m_x += kGap - 2;

    const bool steps = kind == PairKind::Stepped || kind == PairKind::TypedAndStepped;
    for (int i = 0; i < pair.buttons.size(); ++i) {
        // Stepping kinds show "-" on the first button and "+" on every other; the other kinds get
        // buttons with no caption.
        const QString caption = steps ? QString::fromLatin1(i == 0 ? "-" : "+") : QString();
        const int width = steps ? kStepButtonWidth : kSmallButtonWidth;
        binding.buttons << m_b.button(m_parent, QRect(m_x, m_y, width, kControlHeight), pair.buttons[i],
                                      caption);
        m_x += width + 2;
    }
    m_b.fields().pairs.append(binding);
    // A unit, when the pair has one, follows the buttons as a label.
    if (pair.unit)
        label(QString::fromUtf8(pair.unit));
    return *this;
}

ControlStrip& ControlStrip::box(const char* name, int width, QString CompileSettings::*field)
{
    m_b.box(m_parent, QRect(m_x, m_y, width, kControlHeight), name, field);
    m_x += width + kGap;
    return *this;
}

ControlStrip& ControlStrip::button(const char* name, const QString& caption, int width, BoxButton role)
{
    m_b.button(m_parent, QRect(m_x, m_y, width, kControlHeight), name, caption, role);
    m_x += width + 2;
    return *this;
}

ControlStrip& ControlStrip::label(const QString& text)
{
    // Centred on the strip's line: (20 - 15) / 2 = 2 px below the strip's top.
    QLabel* label = m_b.label(m_parent, m_x + 2, m_y + (kControlHeight - kLabelHeight) / 2, text);
    m_x += label->width() + kGap + 2;
    return *this;
}

Column::~Column()
{
    // Lines are aligned at the latest when the column is destroyed, even if right() was never
    // called.
    align();
}

int Column::textX() const
{
    return m_x + kBulletSpace;
}

Column::Segment Column::segment(QWidget* control, CaptionColumns& columns, int firstColumn, int textLeft,
                                int space)
{
    // Any new segment makes the column need aligning again.
    m_aligned = false;
    return {control,  &columns, firstColumn,
            textLeft, space,    CaptionParts(control->property("text").toString())};
}

QList<QCheckBox*> Column::rows(const Place& place)
{
    QList<QCheckBox*> checks;
    for (const OptionRow& row : OptionRows()) {
        // Rows come from the shared table in table order, and only those placed in this column are
        // built.
        if (row.place != place)
            continue;
        // Each row kind goes to its own builder; only check boxes are collected into the result.
        std::visit(Visit{
                       [&](const CheckRow& r) { checks << check(r); },
                       [&](const ChoiceRow& r) { choice(r); },
                       [&](const CustomPair& r) { pair(r); },
                       [&](const FileRow& r) { file(r); },
                       [&](const TextRow& r) { text(r); },
                   },
                   row.controls);
    }
    return checks;
}

QCheckBox* Column::check(const CheckRow& row)
{
    // The bullet is centred on the check's height, and the text starts kBulletSpace to its right.
    m_b.bullet(m_parent, m_x, m_y + (kCheckHeight - kBulletSize) / 2);
    QCheckBox* made = m_b.check(m_parent, textX(), m_y, row);
    auto* box = static_cast<CaptionCheckBox*>(made);
    m_lines.append(
        {segment(box, box->columns(), 0, box->textLeft(), m_b.buttonTextSpace(*box, QStyle::CT_CheckBox))});
    m_y += kCheckStep;
    return made;
}

void Column::caption(const QString& text)
{
    m_b.bullet(m_parent, m_x, m_y + (kLabelHeight - kBulletSize) / 2);
    auto* label = static_cast<CaptionLabel*>(m_b.label(m_parent, textX(), m_y, text));
    // A lone caption is one segment from column 0, with no offset and no button space.
    m_lines.append({segment(label, label->columns(), 0, 0, 0)});
    m_y += kCaptionStep;
}

void Column::caption(const QString& name, const QString& description)
{
    m_b.bullet(m_parent, m_x, m_y + (kLabelHeight - kBulletSize) / 2);
    auto* nameLabel = static_cast<CaptionLabel*>(m_b.label(m_parent, textX(), m_y, name));
    auto* descriptionLabel = static_cast<CaptionLabel*>(m_b.label(m_parent, textX(), m_y, description));
    // Both labels start at the same x; the description starts at column 1, so align moves it clear
    // of the widest name part.
    m_lines.append({segment(nameLabel, nameLabel->columns(), 0, 0, 0),
                    segment(descriptionLabel, descriptionLabel->columns(), 1, 0, 0)});
    m_y += kCaptionStep;
}

void Column::captionOf(const char* text, const char* description)
{
    if (description)
        caption(QString::fromUtf8(text), QString::fromUtf8(description));
    else
        caption(QString::fromUtf8(text));
}

void Column::choice(const ChoiceRow& row)
{
    captionOf(row.caption, row.description);
    strip().choice(row.group, Texts(row.captions), row.field);
}

void Column::pair(const CustomPair& pair)
{
    captionOf(pair.caption, pair.description);
    strip().pair(pair);
}

void Column::file(const FileRow& row)
{
    captionOf(row.caption, nullptr);
    // A path box, then a "..." picker and an "E" editor button, both tied to that box by their
    // roles.
    strip()
        .box(row.box, kPathBoxWidth, row.field)
        .button(row.picker, QStringLiteral("..."), kBrowseWidth, BoxButton::Picker)
        .button(row.editor, QStringLiteral("E"), kEditWidth, BoxButton::Editor);
}

void Column::text(const TextRow& row)
{
    captionOf(row.caption, nullptr);
    strip().label(QString::fromUtf8(row.label)).box(row.box, row.width, row.field);
}

ControlStrip Column::strip()
{
    QList<QLabel*> captions;
    // The labels of the caption line just above become the strip's captions; a strip before any
    // line gets none.
    if (!m_lines.isEmpty()) {
        for (const Segment& segment : std::as_const(m_lines.last())) {
            if (auto* label = qobject_cast<QLabel*>(segment.control))
                captions << label;
        }
    }
    // The strip starts kStripIndent right of the caption text; the column then moves down by a
    // strip's height.
    ControlStrip strip(m_b, m_parent, textX() + kStripIndent, m_y, captions);
    m_y += kStripStep;
    return strip;
}

void Column::align()
{
    if (m_aligned)
        return;
    m_aligned = true;
    // A line reaches the furthest column any of its segments reaches; e.g. a segment from column 1
    // with 2 parts reaches column 3.
    const auto columnsOf = [](const Line& line) {
        int columns = 0;
        for (const Segment& segment : line)
            columns = std::max(columns, segment.firstColumn + int(segment.parts.size()));
        return columns;
    };
    // Each column starts clear of the widest part before it on the lines that reach it.
    QList<int> columnX;
    // Each column's x is found from the one before it, until no line reaches the next column.
    for (int column = 1;; ++column) {
        int x = -1;
        for (const Line& line : std::as_const(m_lines)) {
            // Only lines going past this column bound where it starts, so the last part of a line
            // never pushes a column after it.
            if (columnsOf(line) <= column)
                continue;
            for (const Segment& segment : line) {
                const int part = column - 1 - segment.firstColumn;
                if (part < 0 || part >= segment.parts.size())
                    continue;
                // Column 1 is measured from the control's own text start, later columns from the
                // previous column's x; e.g. text at 40 with a 60 px part puts column 1 at 40 + 60
                // + 6 = 106.
                const int partX = column == 1 ? segment.control->x() + segment.textLeft : columnX[column - 2];
                x = std::max(x, partX + m_b.textWidth(segment.parts[part]) + kColumnGap);
            }
        }
        if (x < 0)
            break;
        columnX.append(x);
    }
    const auto xOf = [&](const Segment& segment, int column) {
        return column == 0 ? segment.control->x() + segment.textLeft : columnX[column - 1];
    };
    for (const Line& line : std::as_const(m_lines)) {
        // Lines with one column are left as they were made.
        if (columnsOf(line) < 2)
            continue;
        for (const Segment& segment : line) {
            if (segment.parts.isEmpty())
                continue;
            QWidget& control = *segment.control;
            // The control moves so its text starts at its first column's x; each start below is
            // then an offset from that text origin.
            control.move(xOf(segment, segment.firstColumn) - segment.textLeft, control.y());
            const int origin = control.x() + segment.textLeft;
            QList<int> starts;
            for (int part = 0; part < segment.parts.size(); ++part)
                starts << xOf(segment, segment.firstColumn + part) - origin;
            segment.columns->setStarts(starts);
            // The width is the space beside the text, plus the last part's start, plus that part's
            // width.
            control.resize(segment.space + starts.constLast() + m_b.textWidth(segment.parts.constLast()),
                           control.height());
        }
    }
    // The widths above add up the letters; a style may want a pixel more around them than was measured,
    // and no control is narrower than it says it needs.
    for (const Line& line : std::as_const(m_lines)) {
        for (const Segment& segment : line) {
            QWidget& control = *segment.control;
            control.resize(std::max(control.width(), control.sizeHint().width()), control.height());
        }
    }
}

int Column::right()
{
    // Aligns first, so the edge found is that of the controls in their final places.
    align();
    int right = 0;
    for (const Line& line : std::as_const(m_lines)) {
        // geometry().right() is the last pixel column inside the control, one less than x plus
        // width.
        for (const Segment& segment : line)
            right = std::max(right, segment.control->geometry().right());
    }
    return right;
}

} // namespace vbc
