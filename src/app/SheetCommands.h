#pragma once

#include <QObject>

#include <memory>

class CSheetLibrary;
struct LayoutSettings;
class QWidget;

// The stock-sheet commands of the 设置 menu: 选择标签纸... (the picker; the
// sheet chosen becomes the stored layout) and 保存为标签纸... (the layout
// kept under a name among 我的标签纸). It holds the window's library,
// loaded when first needed and again after a sheet of the user's is saved.
class CSheetCommands : public QObject
{
    Q_OBJECT

public:
    static inline const QString kSaveCaption = QStringLiteral(QT_TRANSLATE_NOOP("CSheetCommands", "保存为标签纸"));

    explicit CSheetCommands(QWidget* window);
    ~CSheetCommands() override;

    [[nodiscard]] const CSheetLibrary& Library();

    // Each returns whether the stored layout changed.
    bool OnChooseSheet();
    bool OnSaveAsSheet();

    // The status-bar text for the stored layout's sheet; empty when none.
    [[nodiscard]] static QString StatusText();

Q_SIGNALS:
    // The stored layout changed: the window has every document follow it.
    void LayoutStored();

private:
    void Store(const LayoutSettings& layout);

    QWidget* m_window;
    std::unique_ptr<CSheetLibrary> m_library;
};
