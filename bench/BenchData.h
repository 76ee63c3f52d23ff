#pragma once

#include "labels/EtikorDoc.h"
#include "settings/LayoutSettings.h"
#include "settings/SheetLayout.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>

// Data for the benchmarks, made once per run in a temporary folder that also
// serves as the configuration folder, so no benchmark touches a real profile.
class CBenchFolder
{
public:
    CBenchFolder() { qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit()); }

    [[nodiscard]] QString Path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The opening of every benchmark's main: the data folder, which is also the
// profile folder and so comes before anything reads a setting, and for the
// benchmarks that paint or use fonts a QGuiApplication, on the offscreen
// platform unless the environment names another.
class CBenchMain : public CBenchFolder
{
public:
    enum class Needs { Core, Gui };

    CBenchMain(int& argc, char** argv, Needs needs)
    {
        if (needs == Needs::Core)
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app.emplace(argc, argv);
    }

private:
    std::optional<QGuiApplication> m_app;
};

// Runs the registered benchmarks; a QGuiApplication on the offscreen
// platform must exist for those that paint.
inline int RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Appends text in memory and writes it out a mebibyte at a time.
class CChunkedFile
{
public:
    explicit CChunkedFile(const QString& path) : m_file(path) { m_ok = m_file.open(QIODevice::WriteOnly); }

    QByteArray& Chunk() { return m_chunk; }
    [[nodiscard]] std::int64_t Written() const { return m_written; }
    [[nodiscard]] bool Ok() const { return m_ok; }

    void FlushIfFull()
    {
        if (m_chunk.size() >= (1 << 20))
            Flush();
    }

    [[nodiscard]] bool Finish()
    {
        Flush();
        return m_ok;
    }

private:
    void Flush()
    {
        m_ok = m_ok && m_file.write(m_chunk) == m_chunk.size();
        m_written += m_chunk.size();
        m_chunk.clear();
    }

    QFile m_file;
    QByteArray m_chunk;
    std::int64_t m_written = 0;
    bool m_ok = false;
};

// Label-file-like bytes: fields of 5 to 30 bytes, 1 to 10 a line, about one
// in eight quoted with a separator and a doubled quote inside, LF and CR LF
// lines mixed.
inline bool WriteMixedLabelFile(const QString& path, std::int64_t totalBytes)
{
    CChunkedFile file(path);
    std::mt19937_64 random(42);
    static const char kText[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -./";
    QByteArray& chunk = file.Chunk();
    while (file.Ok() && file.Written() < totalBytes) {
        const int fields = 1 + int(random() % 10);
        for (int f = 0; f < fields; ++f) {
            const int length = 5 + int(random() % 26);
            const bool quoted = random() % 8 == 0;
            if (quoted)
                chunk += '"';
            for (int i = 0; i < length; ++i) {
                if (quoted && i == length / 2)
                    chunk += random() % 2 ? "," : "\"\"";
                else
                    chunk += kText[random() % (sizeof kText - 1)];
            }
            if (quoted)
                chunk += '"';
            if (f + 1 < fields)
                chunk += ',';
        }
        chunk += random() % 2 ? "\n" : "\r\n";
        file.FlushIfFull();
    }
    return file.Finish();
}

// Short plain ASCII labels such as material numbers, 10 a line.
inline bool WriteShortAsciiLabelFile(const QString& path, std::int64_t totalBytes)
{
    CChunkedFile file(path);
    for (std::int64_t n = 0; file.Ok() && file.Written() < totalBytes; ++n) {
        file.Chunk() += "MAT-" + QByteArray::number(n % 10000000).rightJustified(7, '0');
        file.Chunk() += n % 10 == 9 ? '\n' : ',';
        file.FlushIfFull();
    }
    return file.Finish();
}

// The layout the painting benchmarks use: the default geometry (77 x 25 mm,
// 2 x 8 to a sheet), each label with a 64-pixel logo, the title and its own
// text in a 16-pixel Chinese face.
inline void SaveSheetLayout(const CBenchFolder& folder)
{
    QImage logo(64, 64, QImage::Format_ARGB32);
    logo.fill(QColor(0, 120, 200, 200));
    const QString logoPath = folder.Path(QStringLiteral("logo.png"));
    logo.save(logoPath);

    LayoutSettings settings;
    settings.m_strIDImg = logoPath;
    settings.m_logfont.lfHeight = -16;
    settings.m_logfont.SetFaceName(QStringLiteral("WenQuanYi Micro Hei"));
    settings.m_imageRect = LabelRect{1, 1, 20, 20};
    settings.m_titleRect = LabelRect{23, 1, 50, 8};
    settings.m_contextRect = LabelRect{23, 10, 50, 12};
    SaveLayoutSettings(settings);
}

// A document of so many price labels ("物料号 MAT-0000001 价格 2.90元"),
// imported outside the timing; one at a time, so the memory of one run does
// not count in the next.
inline CEtikorDoc& PriceLabelDocument(const CBenchFolder& folder, std::int64_t labels)
{
    static std::int64_t size = -1;
    static std::unique_ptr<CEtikorDoc> doc;
    if (size != labels) {
        doc.reset();
        size = labels;
        const QString path = folder.Path(QStringLiteral("labels-%1.etk").arg(labels));
        CChunkedFile file(path);
        for (std::int64_t i = 0; i < labels; ++i) {
            file.Chunk() += "物料号 MAT-" + QByteArray::number(i).rightJustified(7, '0') + " 价格 "
                + QByteArray::number(1 + i % 997) + ".90元\n";
            file.FlushIfFull();
        }
        doc = std::make_unique<CEtikorDoc>();
        if (!file.Finish() || !doc->ImportLabelFile(path).ok())
            qFatal("cannot make the label file");
    }
    return *doc;
}

// Roll labels for a thermal printer: 40 x 30 mm, one label a page, the
// label's text above an EAN-13 of its first line.
inline SheetLayout RollLayout()
{
    SheetLayout layout;
    LayoutSettings& sheet = layout.sheet;
    sheet.m_media = MediaKind::Roll;
    sheet.m_nOffx = sheet.m_nOffy = 0;
    sheet.m_idCx = sheet.m_pageCx = 40;
    sheet.m_idCy = sheet.m_pageCy = 30;
    sheet.m_idOffCx = 0;
    sheet.m_idOffCy = 3;
    sheet.m_strIDTitle.clear();
    sheet.m_contextRect = {1, 1, 38, 9};
    layout.barcode.m_type = BarcodeType::Ean13;
    layout.barcode.m_rect = {1, 11, 38, 18};
    layout.barcode.m_source = BarcodeSource::First;
    return layout;
}

// So many labels of two lines for RollLayout: an EAN-13 of its own (check
// digit added by zint), then a price; each size made once and kept.
inline const CEtikorDoc& RollDocument(const CBenchFolder& folder, std::int64_t labels)
{
    static std::map<std::int64_t, std::unique_ptr<CEtikorDoc>> documents;
    std::unique_ptr<CEtikorDoc>& doc = documents[labels];
    if (!doc) {
        QByteArray bytes;
        for (std::int64_t i = 0; i < labels; ++i)
            bytes +=
                "\"690" + QByteArray::number(100000000 + i).right(9) + "\n¥" + QByteArray::number(i % 100) + ".90\"\n";
        const QString path = folder.Path(QStringLiteral("roll-%1.etk").arg(labels));
        doc = std::make_unique<CEtikorDoc>();
        QFile file(path);
        // A file not written leaves the document empty, and the run says so by its label count.
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) {
            file.close();
            (void)doc->ImportLabelFile(path);
        }
        doc->FollowLayout(RollLayout().sheet);
    }
    return *doc;
}
