/*
 * Defines TObject's virtual destructor out of line, in this file.
 */
#include "platform/core/Classes.h"

TObject::~TObject() = default;
