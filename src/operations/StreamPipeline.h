#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zweifisch {

class TStream;

// How the pipeline cuts a stream: Buffers buffers of BufferBytes each (a
// multiple of 16). The default keeps a few mebibytes in flight whatever the
// file's size; tests use small buffers to reach every boundary cheaply. There
// are at least two: the transform may hold a finished buffer while it takes
// the next.
struct TPipelineShape {
    std::size_t BufferBytes = std::size_t{1} << 20;
    int Buffers = 4;
};

// One buffer of the pipeline. Data() has Headroom bytes of free space in
// front of it, where the transform may put bytes it carries over from the
// previous buffer or a header of its own.
struct TPipelineBuffer {
    static constexpr std::size_t Headroom = 64;

    std::uint8_t* Data() const { return Memory.get() + DataOffset; }

    std::unique_ptr<std::uint8_t[]> Memory;
    // Where Data() starts in Memory: at least Headroom bytes in.
    std::size_t DataOffset = Headroom;
    std::size_t Capacity = 0;
    // Bytes from the start of the headroom that have held data (the headroom
    // and the longest read): only these need zeroing, and zeroing the rest
    // would only make the system hand out pages that were never used.
    std::size_t Used = 0;
    // Bytes read into Data(); Last when the source ended with them.
    std::size_t Length = 0;
    bool Last = false;
    // What to write: OutLength bytes at Out, somewhere in Memory.
    const std::uint8_t* Out = nullptr;
    std::size_t OutLength = 0;
};

// Moves a stream through a transform buffer by buffer while one thread
// reads ahead and another writes behind: the transform's thread does nothing
// but the transform, and reading and writing do not wait for each other. Every buffer is filled
// completely unless the source ends in it. Buffers come back in the order of the source, and their
// outputs are written in the order they are handed back. Written data is pushed towards the disk
// during the run (where the output has a descriptor), so that a final flush to disk has little left
// to do, and dropped from the cache once it is there. Buffers are zeroed before they are freed.
class TStreamPipeline {
public:
    // Called about every IdleInterval while the transform's thread waits;
    // may throw to give up (the pipeline then stops cleanly).
    using TIdle = std::function<void()>;
    static constexpr auto IdleInterval = std::chrono::milliseconds(50);

    // outputShift: how far the transform moves the bytes (output byte k comes
    // from source byte k - outputShift). Each buffer then lies in memory on
    // the page boundaries its output will have in the file, so that the
    // output can go to the disk straight from it.
    TStreamPipeline(TStream& source, TStream& output, const TPipelineShape& shape,
                    std::int64_t outputShift = 0);
    ~TStreamPipeline();

    TStreamPipeline(const TStreamPipeline&) = delete;
    TStreamPipeline& operator=(const TStreamPipeline&) = delete;

    // The next buffer of the source; waits for it. Throws what the reading
    // or writing failed with.
    TPipelineBuffer& Next(const TIdle& idle);
    // Hands a buffer back with its Out and OutLength set; it is written and
    // then reused.
    void Emit(TPipelineBuffer& buffer);
    // Waits until every emitted output is written; throws what failed.
    void Finish(const TIdle& idle);

private:
    void ReadAhead();
    void WriteBehind();
    void ReadInto(TPipelineBuffer& buffer);
    void WriteOut(const TPipelineBuffer& buffer);
    void WaitFor(std::unique_lock<std::mutex>& lock, const TIdle& idle,
                 const std::function<bool()>& ready);
    void ThrowIfFailed();
    void Stop() noexcept;

    TStream& FSource;
    TStream& FOutput;
    std::vector<TPipelineBuffer> FBuffers;

    std::mutex FMutex;
    std::condition_variable FReadWake;  // for the reading thread
    std::condition_variable FWriteWake; // for the writing thread
    std::condition_variable FDone;      // for the transform's thread
    std::deque<TPipelineBuffer*> FFree;
    std::deque<TPipelineBuffer*> FFilled;
    std::deque<TPipelineBuffer*> FEmitted;
    bool FSourceEnded = false;
    bool FStopping = false;
    int FWriting = 0;
    std::exception_ptr FFailure;

    // Write-back: the output's descriptor (or -1), where the output started
    // in it, the bytes written, how far write-back has been started and how
    // far the written bytes have been dropped from the cache.
    int FDescriptor = -1;
    std::int64_t FOutputStart = 0;
    std::int64_t FWritten = 0;
    std::int64_t FWriteBackStarted = 0;
    std::int64_t FDropped = 0;

    std::thread FReader;
    std::thread FWriter;
};

} // namespace zweifisch
