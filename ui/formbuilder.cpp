#include "formbuilder.h"

#include "controls.h"
#include "custompairs.h"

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
constexpr int kRowIndent = 12;   // an option row starts this far right of its caption line
constexpr int kCheckHeight = 17;
constexpr int kCheckStep = 19;
constexpr int kLabelHeight = 15;
constexpr int kCaptionStep = 16;
constexpr int kRowStep = 27;
constexpr int kControlHeight = 20;
constexpr int kGap = 6;
constexpr int kNumberBoxWidth = 52;
constexpr int kColourBoxWidth = 38;
constexpr int kStepButtonWidth = 20;
constexpr int kSmallButtonWidth = 16;

} // namespace

int FormBuilder::buttonTextSpace(QAbstractButton& button, QStyle::ContentsType type)
{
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
        space = style.sizeFromContents(type, &option, text, &button).width() -
                metrics.boundingRect(option.text).width();
    }
    return space;
}

int FormBuilder::buttonWidth(QAbstractButton& button, QStyle::ContentsType type)
{
    return buttonTextSpace(button, type) + m_widths.of(button.text());
}

Bullet* FormBuilder::bullet(QWidget* parent, int x, int y)
{
    auto* shape = new Bullet(parent);
    shape->setObjectName(ElementName("Shape1", m_bullets++));
    shape->move(x, y);
    return shape;
}

QGroupBox* FormBuilder::frame(QWidget* parent, const QRect& rect, const QString& title)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setGeometry(rect);
    return frame;
}

QLabel* FormBuilder::label(QWidget* parent, int x, int y, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(x, y, m_widths.of(text), kLabelHeight);
    return label;
}

QCheckBox* FormBuilder::check(QWidget* parent, int x, int y, const CheckLine& line)
{
    auto* box = new QCheckBox(QString::fromLatin1(line.caption), parent);
    box->setObjectName(QString::fromLatin1(line.name));
    box->setChecked(m_start.*line.field);
    box->setGeometry(x, y, buttonWidth(*box, QStyle::CT_CheckBox), kCheckHeight);
    m_fields.flags.append({line.field, box});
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
    m_fields.texts.append({field, made});
    return made;
}

QPushButton* FormBuilder::button(QWidget* parent, const QRect& rect, const char* name, const QString& caption,
                                 BoxButton role)
{
    QPushButton* made = button(parent, rect, name, caption);
    if (role != BoxButton::None) {
        if (m_fields.texts.isEmpty())
            TableFault(name, "a box button without a box");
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
    button->setAutoDefault(false);
    return button;
}

QButtonGroup* Row::group(const char* name, const QStringList& captions, int selected)
{
    // The group, not the parent, makes its buttons exclusive and moves the arrow keys among them, so
    // groups side by side never share a selection.
    auto* group = new QButtonGroup(m_parent);
    group->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions[i], m_parent);
        option->setObjectName(ElementName(name, i));
        option->setChecked(i == selected);
        const int width = m_b.buttonWidth(*option, QStyle::CT_RadioButton);
        option->setGeometry(m_x, m_y + 1, width, kControlHeight - 2);
        group->addButton(option, i);
        m_x += width + kGap;
    }
    return group;
}

Row& Row::choice(const char* name, const QStringList& captions, ChoiceField field)
{
    m_b.fields().choices.append({field, group(name, captions, field.get(m_b.start()))});
    return *this;
}

Row& Row::pair(CustomValue CompileSettings::*field, const QString& unit)
{
    const CustomPair* pair = FindCustomPair(field);
    if (!pair)
        TableFault("Row::pair", "a field without a Default/Custom pair");
    const char* name = pair->group;
    const CustomValue& start = m_b.start().*pair->field;
    QButtonGroup* buttons =
        group(name, {QString::fromLatin1(pair->defaultCaption), QString::fromLatin1(pair->customCaption)},
              start.custom ? 1 : 0);

    FormFields::Pair binding{pair, pair->field, buttons->button(1), {}, {}};
    const int boxWidth = pair->kind == PairKind::ColourRow ? kColourBoxWidth : kNumberBoxWidth;
    for (int i = 0; i < pair->boxes.size(); ++i) {
        binding.boxes << m_b.box(m_parent, QRect(m_x, m_y, boxWidth, kControlHeight),
                                 QString::fromLatin1(pair->boxes[i]), start.texts.value(i));
        m_x += boxWidth + 2;
    }
    m_x += kGap - 2;

    const bool steps = pair->kind == PairKind::Stepped || pair->kind == PairKind::TypedAndStepped;
    for (int i = 0; i < pair->buttons.size(); ++i) {
        const QString caption = steps ? QString::fromLatin1(i == 0 ? "-" : "+") : QString();
        const int width = steps ? kStepButtonWidth : kSmallButtonWidth;
        binding.buttons << m_b.button(m_parent, QRect(m_x, m_y, width, kControlHeight), pair->buttons[i],
                                      caption);
        m_x += width + 2;
    }
    m_b.fields().pairs.append(binding);
    if (!unit.isEmpty())
        label(unit);
    return *this;
}

Row& Row::box(const char* name, int width, QString CompileSettings::*field)
{
    m_b.box(m_parent, QRect(m_x, m_y, width, kControlHeight), name, field);
    m_x += width + kGap;
    return *this;
}

Row& Row::button(const char* name, const QString& caption, int width, BoxButton role)
{
    m_b.button(m_parent, QRect(m_x, m_y, width, kControlHeight), name, caption, role);
    m_x += width + 2;
    return *this;
}

Row& Row::label(const QString& text)
{
    QLabel* label = m_b.label(m_parent, m_x + 2, m_y + (kControlHeight - kLabelHeight) / 2, text);
    m_x += label->width() + kGap + 2;
    return *this;
}

Row& Row::moveTo(int x)
{
    m_x = x;
    return *this;
}

Row& Row::space(int width)
{
    m_x += width;
    return *this;
}

int Column::textX() const
{
    return m_bullets ? m_x + kBulletSpace : m_x;
}

void Column::check(const CheckLine& line)
{
    if (m_bullets)
        m_b.bullet(m_parent, m_x, m_y + (kCheckHeight - kBulletSize) / 2);
    m_right = std::max(m_right, m_b.check(m_parent, textX(), m_y, line)->geometry().right());
    m_y += kCheckStep;
}

void Column::caption(const QString& text)
{
    if (m_bullets)
        m_b.bullet(m_parent, m_x, m_y + (kLabelHeight - kBulletSize) / 2);
    m_right = std::max(m_right, m_b.label(m_parent, textX(), m_y, text)->geometry().right());
    m_y += kCaptionStep;
}

void Column::caption(const QString& name, const QString& description, int descriptionOffset)
{
    if (m_bullets)
        m_b.bullet(m_parent, m_x, m_y + (kLabelHeight - kBulletSize) / 2);
    m_b.label(m_parent, textX(), m_y, name);
    QLabel* label = m_b.label(m_parent, textX() + descriptionOffset, m_y, description);
    m_right = std::max(m_right, label->geometry().right());
    m_y += kCaptionStep;
}

Row Column::row()
{
    Row row(m_b, m_parent, textX() + kRowIndent, m_y);
    m_y += kRowStep;
    return row;
}

} // namespace vbc
