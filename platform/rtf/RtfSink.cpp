/*
 * Defines the out-of-line virtual destructor of the parser's content sink.
 */
#include "platform/rtf/RtfSink.h"

RtfSink::~RtfSink() = default;
