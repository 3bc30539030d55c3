#pragma once

#include <QWidget>

namespace vbc {

// The small grey decorative circle.
class Bullet : public QWidget
{
public:
    static constexpr int kSize = 9;

    explicit Bullet(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vbc
