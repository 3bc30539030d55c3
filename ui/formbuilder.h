#pragma once

#include "core/compilesettings.h"
#include "ui/bullet.h"
#include "ui/captions.h"
#include "ui/formfields.h"
#include "ui/optionrows.h"
#include "ui/textwidths.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vbc {

// Makes the window's controls at fixed places; every control starts from the record's start values.
// All captions are in the font given.
class FormBuilder
{
public:
    FormBuilder(FormFields& fields, const QFont& font) : m_fields(fields), m_widths(font) {}

    FormFields& fields() { return m_fields; }
    const CompileSettings& start() const { return m_start; }

    Bullet* bullet(QWidget* parent, int x, int y);
    QGroupBox* frame(QWidget* parent, const QRect& rect, const QString& title = {});
    QLabel* label(QWidget* parent, int x, int y, const QString& text);
    QCheckBox* check(QWidget* parent, int x, int y, const CheckRow& row);
    QLineEdit* box(QWidget* parent, const QRect& rect, const QString& name, const QString& text);
    QLineEdit* box(QWidget* parent, const QRect& rect, const char* name, QString CompileSettings::*field);
    QPushButton* button(QWidget* parent, const QRect& rect, const char* name, const QString& caption);
    // A button that serves the text box made last.
    QPushButton* button(QWidget* parent, const QRect& rect, const char* name, const QString& caption,
                        BoxButton role);
    // The width a check box or option button needs for its caption.
    int buttonWidth(QAbstractButton& button, QStyle::ContentsType type);
    // The room a check box or option button takes beside its caption.
    int buttonTextSpace(QAbstractButton& button, QStyle::ContentsType type);
    int textWidth(const QString& text) { return m_widths.of(text); }

private:
    FormFields& m_fields;
    const CompileSettings m_start;
    TextWidths m_widths;
    int m_checkSpace = -1;
    int m_optionSpace = -1;
    int m_bullets = 0;
};

// A strip of controls placed from left to right under a caption line.
class ControlStrip
{
public:
    ControlStrip(FormBuilder& builder, QWidget* parent, int x, int y, QList<QLabel*> captions = {})
        : m_b(builder), m_parent(parent), m_x(x), m_y(y), m_captions(std::move(captions))
    {
    }

    ControlStrip& choice(const char* group, const QStringList& captions, ChoiceField field);
    // The controls of a Default/Custom pair, and its unit.
    ControlStrip& pair(const CustomPair& pair);
    ControlStrip& box(const char* name, int width, QString CompileSettings::*field);
    ControlStrip& button(const char* name, const QString& caption, int width,
                         BoxButton role = BoxButton::None);
    ControlStrip& label(const QString& text);

private:
    QButtonGroup* group(const char* name, const QStringList& captions, int selected);
    FormBuilder& m_b;
    QWidget* m_parent;
    int m_x;
    int m_y;
    QList<QLabel*> m_captions; // the labels of the caption line above
};

// Lines placed from top to bottom, each check-box line and caption line with a bullet at its left. The parts
// of the captions (see CaptionParts) line up in columns shared by all of its lines, once the lines are all
// made: align() places them, and is run at the latest when the column goes.
class Column
{
public:
    Column(FormBuilder& builder, QWidget* parent, int x, int y)
        : m_b(builder), m_parent(parent), m_x(x), m_y(y)
    {
    }
    ~Column();
    Column(const Column&) = delete;
    Column& operator=(const Column&) = delete;

    // The lines of the option rows of `place`, in the order of the table; gives the check boxes among
    // them, for what stands beside them.
    QList<QCheckBox*> rows(const Place& place);
    QCheckBox* check(const CheckRow& row);
    void caption(const QString& text);
    // A name with its description, which starts at the column of the second parts of the other lines.
    void caption(const QString& name, const QString& description);
    // The caption line of a row, then the strip of its controls.
    void choice(const ChoiceRow& row);
    void pair(const CustomPair& pair);
    void file(const FileRow& row);
    void text(const TextRow& row);
    ControlStrip strip();
    void align();
    int y() const { return m_y; }
    int right(); // the right edge of the widest line, aligned

private:
    void captionOf(const char* caption, const char* description);
    // A control of a line, and the column its first part stands in.
    struct Segment
    {
        QWidget* control;
        CaptionColumns* columns;
        int firstColumn;
        int textLeft; // from the control's left to its caption
        int space;    // what the control takes beside its caption
        QStringList parts;
    };
    using Line = QList<Segment>;
    Segment segment(QWidget* control, CaptionColumns& columns, int firstColumn, int textLeft, int space);
    int textX() const;
    FormBuilder& m_b;
    QWidget* m_parent;
    int m_x;
    int m_y;
    QList<Line> m_lines;
    bool m_aligned = true;
};

} // namespace vbc
