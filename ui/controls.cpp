#include "controls.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace vbc {

namespace {

// Kept as a child of the window it indexes, so it lives and dies with it.
class NameIndex : public QObject
{
    Q_OBJECT
public:
    explicit NameIndex(QWidget& window) : QObject(&window)
    {
        setObjectName(QStringLiteral("vbcNameIndex"));
        for (QObject* child : window.findChildren<QObject*>()) {
            const QString name = child->objectName();
            if (name.isEmpty() || child == this)
                continue;
            // A name that stands twice is left to the ordinary search, which decides which one is meant.
            auto found = m_names.find(name);
            if (found == m_names.end())
                m_names.insert(name, child);
            else
                found.value() = nullptr;
        }
    }

    QObject* find(const QString& name) const { return m_names.value(name); }

private:
    QHash<QString, QPointer<QObject>> m_names;
};

} // namespace

QString ElementName(const char* array, int index)
{
    return QLatin1String(array) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

QObject* IndexedControl(const QWidget& window, const QString& name)
{
    auto* index = window.findChild<NameIndex*>(QStringLiteral("vbcNameIndex"), Qt::FindDirectChildrenOnly);
    if (!index)
        index = new NameIndex(const_cast<QWidget&>(window));
    return index->find(name);
}

void CentreOnScreen(QWidget& window, const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect placed = window.frameGeometry();
    placed.moveCenter(screen->availableGeometry().center());
    window.move(placed.topLeft());
}

} // namespace vbc

#include "controls.moc"
