#pragma once
// The client's paged read: "Fun(GetPageData,table,key,columns,size,page,filter,,order)" as a select of that
// page. The arguments come escaped as every host command argument is ("," "(" ")" as "[_DH_]" "[_ZKH_]"
// "[_YKH_]"). Only the filter is SQL of the caller's; everything else must be names, numbers and directions,
// so no argument can make the statement read or change anything but the page of the named table.

#include <string>

#include "host/hostcommands.h"

namespace host {

// The host command argument as it was before escaping.
std::string UnescapeFunArg(const std::string& text);

// The select of the requested page; raises data::EDatabaseError for a command that is no GetPageData or whose
// arguments are not of that shape: a name that is no plain name, a size or page that is no whole number (page
// from 1), an order that is not column names with "asc" or "desc", or a filter that does not stay one
// condition (unbalanced parentheses, ";" or a comment outside its string literals).
std::string PagedQuerySql(const THostCommand& command);

}  // namespace host
