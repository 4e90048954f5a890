#pragma once

#include <string>

namespace quorvel {

// A website's submission record of one article is kept as a key of the website's own
// section, named after the article's list position. The section moves whole with its website;
// the article store renumbers these keys when the articles move.
inline std::string submissionKey(int articlePosition)
{
    return "Submission" + std::to_string(articlePosition);
}

} // namespace quorvel
