#pragma once

#include "bullet.h"
#include "compilesettings.h"
#include "formfields.h"
#include "textwidths.h"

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

// One check-box line of a tab.
struct CheckLine
{
    const char* name;
    const char* caption;
    bool CompileSettings::*field;
};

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
    QCheckBox* check(QWidget* parent, int x, int y, const CheckLine& line);
    QLineEdit* box(QWidget* parent, const QRect& rect, const QString& name, const QString& text);
    QLineEdit* box(QWidget* parent, const QRect& rect, const char* name, QString CompileSettings::*field);
    QPushButton* button(QWidget* parent, const QRect& rect, const char* name, const QString& caption);
    // A button that serves the text box made last.
    QPushButton* button(QWidget* parent, const QRect& rect, const char* name, const QString& caption,
                        BoxButton role);
    // The width a check box or option button needs for its caption.
    int buttonWidth(QAbstractButton& button, QStyle::ContentsType type);

private:
    int buttonTextSpace(QAbstractButton& button, QStyle::ContentsType type);

    FormFields& m_fields;
    const CompileSettings m_start;
    TextWidths m_widths;
    int m_checkSpace = -1;
    int m_optionSpace = -1;
    int m_bullets = 0;
};

// An option row: controls placed from left to right under a caption line.
class Row
{
public:
    Row(FormBuilder& builder, QWidget* parent, int x, int y) : m_b(builder), m_parent(parent), m_x(x), m_y(y)
    {
    }

    Row& choice(const char* group, const QStringList& captions, ChoiceField field);
    Row& pair(CustomValue CompileSettings::*field, const QString& unit = {});
    Row& box(const char* name, int width, QString CompileSettings::*field);
    Row& button(const char* name, const QString& caption, int width, BoxButton role = BoxButton::None);
    Row& label(const QString& text);
    Row& moveTo(int x);
    Row& space(int width);

private:
    QButtonGroup* group(const char* name, const QStringList& captions, int selected);
    FormBuilder& m_b;
    QWidget* m_parent;
    int m_x;
    int m_y;
};

// Lines placed from top to bottom, each check-box line and caption line with a bullet at its left when
// the column has bullets.
class Column
{
public:
    Column(FormBuilder& builder, QWidget* parent, int x, int y, bool bullets = true)
        : m_b(builder), m_parent(parent), m_x(x), m_y(y), m_bullets(bullets)
    {
    }

    void check(const CheckLine& line);
    void caption(const QString& text);
    void caption(const QString& name, const QString& description, int descriptionOffset);
    Row row();
    int y() const { return m_y; }
    int right() const { return m_right; } // the right edge of the widest line so far

private:
    int textX() const;
    FormBuilder& m_b;
    QWidget* m_parent;
    int m_x;
    int m_y;
    bool m_bullets;
    int m_right = 0;
};

} // namespace vbc
