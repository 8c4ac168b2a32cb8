#pragma once
#include <QString>
#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ladora {

// The statements of a few hundred import rows, gathered first and then run together under one
// savepoint: a savepoint per row costs about as much as the row's own statements. When a statement
// fails, the chunk is taken back (in the database and in the import's indexes, by what the chunk
// noted) and its rows are written again one by one, so the failed row is found and every other row
// is kept whole.
struct ImportChunk
{
    enum Statement : quint8 {
        InsertVat,
        InsertProduct,
        UpdateProduct,
        DeletePrice,
        DeleteProperty,
        InsertPrice,
        UpdatePrice,
        InsertLink,
        StatementCount
    };
    struct Param
    {
        enum Kind : quint8 { Int, Double, Text } kind;
        quint32 offset; // text: in texts
        quint32 length;
        qint64 integer;
        double number;
    };
    struct Call
    {
        Statement statement;
        quint32 firstParam;
    };
    struct Row
    {
        int row;
        bool wrote;
        bool linked;
    };
    // A key of one of the import's indexes and the value it had before this chunk changed it.
    struct Undo
    {
        quint8 index;
        quint32 offset; // key in texts
        quint32 length;
        qint64 old;
    };
    struct VariantRef
    {
        qint64 id;
        std::string orderNo;
    };
    // The variants and properties of a product that the chunk deletes.
    struct Cleared
    {
        qint64 product;
        std::vector<VariantRef> variants;
        std::vector<qint64> properties;
    };

    std::string texts;
    std::vector<Param> params;
    std::vector<Call> calls;
    std::vector<Row> rows;
    std::vector<Undo> undo;
    std::vector<Cleared> cleared;
    std::vector<qint64> linked; // products the chunk assigned that were in the shop before
    // the next ids and the number of known VAT rates when the chunk began
    qint64 nextProduct = 0, nextPrice = 0, nextVat = 0;
    int rates = 0;

    void clear();
    void call(Statement s) { calls.push_back({s, quint32(params.size())}); }
    void bind(qint64 v) { params.push_back({Param::Int, 0, 0, v, 0}); }
    void bind(double v) { params.push_back({Param::Double, 0, 0, 0, v}); }
    void bind(std::string_view text);
    std::string_view textAt(quint32 offset, quint32 length) const { return {texts.data() + offset, length}; }
    // The parameters of the call: [first, end).
    size_t paramsEnd(size_t call) const { return call + 1 < calls.size() ? calls[call + 1].firstParam : params.size(); }
};

// Runs one chunk at a time on a thread of its own, so the next one is gathered meanwhile (the
// machines this runs on have two cores or more). The work gets the chunk and whether to commit after
// it, and returns an outcome of its own; whoever submits touches the database only between wait()
// and the next submit().
class ChunkWriter
{
public:
    using Work = std::function<int(ImportChunk& chunk, bool commit, QString* error)>;
    explicit ChunkWriter(Work work);
    ~ChunkWriter();
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;

    void submit(ImportChunk* chunk, bool commit);
    // Waits until the chunk submitted last is done and returns the work's outcome.
    int wait(QString* error);

private:
    void loop();

    Work m_work;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    ImportChunk* m_chunk = nullptr;
    bool m_commit = false;
    bool m_done = true;
    bool m_quit = false;
    int m_outcome = 0;
    QString m_error;
    std::thread m_thread;
};

} // namespace ladora
