#pragma once

#include "core/compilesettings.h"
#include "core/installedtools.h"
#include "platform/services.h"
#include "platform/systemface.h"
#include "ui/formbuilder.h"
#include "ui/windowparts.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace vbc {

// The main window: every setting lives in one of its controls. Its face is chosen with the faces of
// `faceFolders` on offer besides the system's (see ChooseDialogFace).
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    // When the controls of the pages not on show are made: before the window is shown, or once it has
    // been drawn (where the size of its face is known from an earlier start), so that it comes up sooner.
    enum class PagesMade { AtOnce, AfterFirstPaint };

    explicit MainWindow(Services& services, const QStringList& faceFolders = UnlistedFaceFolders(),
                        QWidget* parent = nullptr, PagesMade pages = PagesMade::AtOnce);
    ~MainWindow() override;

    Services& services() const { return m_services; }

    // The record as the controls hold it at this moment.
    CompileSettings settings();
    // The controls that hold the record, every page's made.
    const FormFields& fields();
    // The line that follows the compile last started.
    class CompileStatusLine& statusLine() const { return *m_statusLine; }
    // What the tools in the program folder said of themselves.
    InstalledTools& installedTools() { return m_installedTools; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createGui(const QString& face, PagesMade pages);
    void installPairRules();
    void finishPages();
    void useFont(const QFont& font);
    void createBottomControls();
    std::optional<int> keptSize(const QString& face, const QString& key) const;
    WindowParts parts() { return {*this, m_fields, m_services}; }

    Services& m_services;
    FormFields m_fields;
    InstalledTools m_installedTools;
    std::unique_ptr<class MainTabs> m_tabs;
    int m_pairsWithRules = 0;
    bool m_finished = false;
    bool m_finishQueued = false;
    std::unique_ptr<class SwitchTips> m_switchTips;
    class CompileStatusLine* m_statusLine = nullptr;
    std::function<void(const QString&)> m_mapDrop;
    bool m_placed = false;
};

} // namespace vbc
