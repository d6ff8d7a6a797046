#include "operations/StreamPipeline.h"

#include "platform/PosixFiles.h"
#include "platform/Stream.h"
#include "platform/Wipe.h"

#include <algorithm>
#include <cstdint>

namespace zweifisch {

namespace {

// Write-back is started for every this many bytes written.
constexpr std::int64_t WriteBackStep = std::int64_t{8} << 20;

} // namespace

TStreamPipeline::TStreamPipeline(TStream& source, TStream& output, const TPipelineShape& shape,
                                 std::int64_t outputShift)
    : FSource(source), FOutput(output),
      FBuffers(static_cast<std::size_t>(std::max(shape.Buffers, 2))),
      FDescriptor(output.Descriptor()) {
    if (FDescriptor >= 0) {
        const std::int64_t start = DescriptorPosition(FDescriptor);
        FOutputStart = start < 0 ? 0 : start;
    }
    // Source byte k lands in the file at FOutputStart + k + outputShift, and
    // every buffer but the last holds a whole number of pages' worth when
    // BufferBytes is a multiple of the page: so one phase fits all buffers.
    const auto page = static_cast<std::int64_t>(DirectWriteAlignment);
    const auto phase =
        static_cast<std::size_t>(((FOutputStart + outputShift) % page + page) % page);
    for (TPipelineBuffer& buffer : FBuffers) {
        buffer.Memory = std::make_unique_for_overwrite<std::uint8_t[]>(
            TPipelineBuffer::Headroom + DirectWriteAlignment + shape.BufferBytes);
        const auto address =
            reinterpret_cast<std::uintptr_t>(buffer.Memory.get()) + TPipelineBuffer::Headroom;
        buffer.DataOffset =
            TPipelineBuffer::Headroom +
            (phase + DirectWriteAlignment - address % DirectWriteAlignment) % DirectWriteAlignment;
        buffer.Capacity = shape.BufferBytes;
        FFree.push_back(&buffer);
    }
    FReader = std::thread([this] { ReadAhead(); });
    FWriter = std::thread([this] { WriteBehind(); });
}

TStreamPipeline::~TStreamPipeline() {
    Stop();
    for (TPipelineBuffer& buffer : FBuffers) {
        SecureZero(buffer.Data() - TPipelineBuffer::Headroom, buffer.Used);
    }
}

void TStreamPipeline::Stop() noexcept {
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FReadWake.notify_all();
    FWriteWake.notify_all();
    for (std::thread* thread : {&FReader, &FWriter}) {
        if (thread->joinable()) {
            thread->join();
        }
    }
}

// The reading thread fills free buffers in the order of the source.
void TStreamPipeline::ReadAhead() {
    std::unique_lock lock(FMutex);
    for (;;) {
        FReadWake.wait(
            lock, [this] { return FStopping || FFailure || (!FFree.empty() && !FSourceEnded); });
        if (FStopping || FFailure) {
            return;
        }
        TPipelineBuffer* buffer = FFree.front();
        FFree.pop_front();
        lock.unlock();
        std::exception_ptr failure;
        try {
            ReadInto(*buffer);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        FSourceEnded = buffer->Last;
        FFilled.push_back(buffer);
        if (failure) {
            FFailure = failure;
            FWriteWake.notify_all();
        }
        FDone.notify_all();
    }
}

// The writing thread writes emitted buffers in the order they came and
// frees them for reading.
void TStreamPipeline::WriteBehind() {
    std::unique_lock lock(FMutex);
    for (;;) {
        FWriteWake.wait(lock, [this] { return FStopping || FFailure || !FEmitted.empty(); });
        if (FStopping || FFailure) {
            return;
        }
        TPipelineBuffer* buffer = FEmitted.front();
        FEmitted.pop_front();
        ++FWriting;
        lock.unlock();
        std::exception_ptr failure;
        try {
            WriteOut(*buffer);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        --FWriting;
        FFree.push_back(buffer);
        if (failure) {
            FFailure = failure;
        }
        FReadWake.notify_one();
        FDone.notify_all();
    }
}

void TStreamPipeline::ReadInto(TPipelineBuffer& buffer) {
    buffer.Length = 0;
    buffer.Last = false;
    buffer.Out = nullptr;
    buffer.OutLength = 0;
    // The transform may put carried bytes in the headroom even when nothing
    // more is read.
    buffer.Used = std::max(buffer.Used, TPipelineBuffer::Headroom);
    while (buffer.Length < buffer.Capacity) {
        const std::int64_t got =
            FSource.Read(buffer.Data() + buffer.Length,
                         static_cast<std::int64_t>(buffer.Capacity - buffer.Length));
        if (got <= 0) {
            buffer.Last = true;
            return;
        }
        buffer.Length += static_cast<std::size_t>(got);
        buffer.Used = std::max(buffer.Used, TPipelineBuffer::Headroom + buffer.Length);
    }
}

void TStreamPipeline::WriteOut(const TPipelineBuffer& buffer) {
    FOutput.WriteBuffer(buffer.Out, static_cast<std::int64_t>(buffer.OutLength));
    FWritten += static_cast<std::int64_t>(buffer.OutLength);
    if (FDescriptor >= 0 && FWritten - FWriteBackStarted >= WriteBackStep) {
        // Only a hint to start writing: the final flush still waits for all.
        StartWriteBack(FDescriptor, FOutputStart + FWriteBackStarted, FWritten - FWriteBackStarted);
        // What was started two steps ago has had time to reach the disk: the
        // wait is short, and its pages are dropped, so that the output
        // recycles a few warm megabytes of cache instead of taking fresh
        // pages (measured: about a sixth off a decryption's time).
        const std::int64_t settled = FWriteBackStarted - WriteBackStep;
        if (settled > FDropped) {
            DropWrittenRange(FDescriptor, FOutputStart + FDropped, settled - FDropped);
            FDropped = settled;
        }
        FWriteBackStarted = FWritten;
    }
}

void TStreamPipeline::WaitFor(std::unique_lock<std::mutex>& lock, const TIdle& idle,
                              const std::function<bool()>& ready) {
    while (!FDone.wait_for(lock, IdleInterval, ready)) {
        if (idle) {
            lock.unlock();
            idle();
            lock.lock();
        }
    }
}

void TStreamPipeline::ThrowIfFailed() {
    if (FFailure) {
        std::rethrow_exception(FFailure);
    }
}

TPipelineBuffer& TStreamPipeline::Next(const TIdle& idle) {
    std::unique_lock lock(FMutex);
    WaitFor(lock, idle, [this] { return FFailure || !FFilled.empty(); });
    ThrowIfFailed();
    TPipelineBuffer* buffer = FFilled.front();
    FFilled.pop_front();
    return *buffer;
}

void TStreamPipeline::Emit(TPipelineBuffer& buffer) {
    {
        std::lock_guard lock(FMutex);
        FEmitted.push_back(&buffer);
    }
    FWriteWake.notify_one();
}

void TStreamPipeline::Finish(const TIdle& idle) {
    std::unique_lock lock(FMutex);
    WaitFor(lock, idle, [this] { return FFailure || (FEmitted.empty() && FWriting == 0); });
    ThrowIfFailed();
}

} // namespace zweifisch
