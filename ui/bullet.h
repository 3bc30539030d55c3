#pragma once

#include "ui/controls.h"

#include <QWidget>

namespace vbc {

// The small grey decorative circle.
class Bullet : public QWidget
{
public:
    static constexpr int kSize = InPixels(TwipsSize{135, 135}).width();

    explicit Bullet(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vbc
