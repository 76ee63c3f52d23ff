#pragma once

#include <cstdint>

// What a records document (a product list opened as a table) holds instead
// of label fields. The document only needs how many labels it makes; who
// paints them knows the one kind there is (CRecordSet in src/records),
// which also makes each label's text from the layout's templates. Labels
// stay free of records so records can build on the label reader.
class CLabelRecords
{
public:
    virtual ~CLabelRecords() = default;

    // Labels the records make, each as many times as its quantity says.
    [[nodiscard]] virtual std::int64_t LabelCount() const = 0;
};
