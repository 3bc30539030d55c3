#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QStringList>

namespace vbc {

// A caption whose words are lined up in columns with runs of blanks, "Chart      (Display ...)", is
// drawn part by part, each part at the column its line shares with the other lines of its column of
// controls: runs of blanks never line up in a proportional font. The control's text stays whole.

// The parts of a caption: what stands between runs of two or more blanks, without the blanks.
QStringList CaptionParts(const QString& caption);

// Where the parts of a control's caption start, in the control's own coordinates; empty when the
// caption is drawn whole.
QList<int> CaptionPartStarts(const QWidget& control);

// What a caption control drawn in parts needs: where each part starts, from the left of its text.
class CaptionColumns
{
public:
    bool inParts() const { return !m_starts.isEmpty(); }
    const QList<int>& starts() const { return m_starts; }
    void setStarts(const QList<int>& starts) { m_starts = starts; }
    // Draws the parts of `text`, each at its start from `textRect`'s left, in the control's text colour.
    void draw(QWidget& control, QPainter& painter, const QRect& textRect, const QString& text,
              QPalette::ColorRole role) const;

private:
    QList<int> m_starts;
};

// A control whose caption can be drawn in parts.
template <typename Control> class InColumns : public Control
{
public:
    using Control::Control;
    CaptionColumns& columns() { return m_columns; }
    const CaptionColumns& columns() const { return m_columns; }
    QSize minimumSizeHint() const override { return this->sizeHint(); }

protected:
    CaptionColumns m_columns;
};

class CaptionLabel : public InColumns<QLabel>
{
public:
    using InColumns::InColumns;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CaptionCheckBox : public InColumns<QCheckBox>
{
public:
    using InColumns::InColumns;
    // Where the caption starts, right of the box and its spacing.
    int textLeft() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A frame with its caption set into its top line, which breaks for it, whatever the style draws a
// frame's caption like.
class Frame : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vbc
