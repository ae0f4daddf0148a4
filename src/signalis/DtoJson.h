#pragma once

#include "signalis/RequestDTO.h"
#include "signalis/ResponseAPP_DTO.h"
#include "signalis/ResponseDTO.h"
#include "signalis/URL.h"

#include <QString>
#include <optional>

namespace zxf {

// The library's JSON forms of its records (see JsonFormWriter and JsonFormReader for the
// escaping and tolerance rules).

// Body of a synchronous post and of the view events: plain ASCII, every member written.
QString WriteRequestForm(const TRequestDTO &request);
// The condensed reply as the program receives it: empty texts left out.
QString WriteReplyForm(const TResponseAPP_DTO &reply);

// Readers: none for an empty text (or JSON null); JsonReadError for anything that is not an
// object of the record's shape.
std::optional<TRequestDTO> ReadRequestDTO(const QString &text);
std::optional<TResponseDTO> ReadResponseDTO(const QString &text);
std::optional<TURL> ReadURL(const QString &text);

} // namespace zxf
