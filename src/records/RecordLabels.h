#pragma once

#include "records/RecordSet.h"
#include "records/RecordTemplate.h"
#include "settings/RecordTemplates.h"
#include "settings/TextBlocks.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// A records document's labels under one layout's templates: compiled once
// (per job, per paint event), each label's text made when it is painted.
class CRecordLabels
{
public:
    // Nothing, with error naming the template and the fault, when a template is refused.
    [[nodiscard]] static std::shared_ptr<const CRecordLabels> Make(std::shared_ptr<const CLabelRecords> records,
                                                                   const RecordTemplates& templates,
                                                                   QString* error = nullptr);
    // With the layout's text blocks too: each block's words are a template
    // like the text's, refused alike.
    [[nodiscard]] static std::shared_ptr<const CRecordLabels> Make(std::shared_ptr<const CLabelRecords> records,
                                                                   const RecordTemplates& templates,
                                                                   const std::vector<TextBlock>& blocks,
                                                                   QString* error = nullptr);

    // label from 0 to LabelCount() − 1.
    [[nodiscard]] QString Text(std::int64_t label) const;
    // Nothing when the layout's own title (or the label text's barcode) holds.
    [[nodiscard]] std::optional<QString> Title(std::int64_t label) const;
    [[nodiscard]] std::optional<QString> Barcode(std::int64_t label) const;
    // The words of text block number block (from 0) on the label; nothing
    // for a block that is not drawn (no width).
    [[nodiscard]] std::optional<QString> Block(std::size_t block, std::int64_t label) const;

    // Formatted fields whose cell was not a number, over every label made so far.
    [[nodiscard]] std::uint64_t NotNumbers() const { return m_notNumbers.load(); }
    // What the user is told about them once a job is done ("" when none).
    [[nodiscard]] QString NotNumbersMessage() const;

    CRecordLabels(std::shared_ptr<const CRecordSet> records, TemplateContext context)
        : m_records(std::move(records)), m_context(std::move(context))
    {
    }

private:
    [[nodiscard]] std::int64_t RecordOf(std::int64_t label) const;

    std::shared_ptr<const CRecordSet> m_records;
    TemplateContext m_context;
    std::optional<CRecordTemplate> m_text;
    std::optional<CRecordTemplate> m_title;
    std::optional<CRecordTemplate> m_barcode;
    std::vector<std::optional<CRecordTemplate>> m_blocks;
    mutable std::atomic<std::uint64_t> m_notNumbers = 0;
};
