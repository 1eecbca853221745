/*
 * Turns plain or lightly tagged text into runs of one colour and weight, with each line break as a
 * run of its own. parseText goes from tag to tag with a stack of styles, whose top applies to the
 * text in between. In html mode that text passes through decodeEntities before appendText splits
 * it at newlines and joins neighbours of equal style. Tags other than br, font and b are dropped.
 */
#include "platform/text/HtmlText.hpp"

#include <cctype>
#include <cstdlib>

namespace platform {

namespace {

struct Style {
    std::uint32_t color;
    bool bold;
    bool hasColor;
};

// "a\nb" gives three runs: "a", the break and "b". Text after a break starts a new run even in the
// same style.
void appendText(std::vector<TextRun>& runs, const std::string& text, const Style& style) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string piece = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!piece.empty()) {
            if (!runs.empty() && !runs.back().isBreak() && runs.back().color == style.color &&
                runs.back().bold == style.bold)
                runs.back().text += piece;
            else
                runs.push_back({piece, style.color, style.bold, style.hasColor});
        }
        if (nl == std::string::npos) break;
        runs.push_back({"\n", style.color, style.bold, style.hasColor});
        start = nl + 1;
    }
}

std::string decodeEntities(const std::string& in) {
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '&') {
            out += in[i];
            continue;
        }
        size_t semi = in.find(';', i);
        // The longest names known here have four characters, putting ';' five places after '&'. A
        // distant ';' belongs to ordinary text, so the '&' is kept.
        if (semi == std::string::npos || semi - i > 8) {
            out += in[i];
            continue;
        }
        std::string name = in.substr(i + 1, semi - i - 1);
        if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "amp")
            out += '&';
        else if (name == "quot")
            out += '"';
        else if (name == "apos" || name == "#39")
            out += '\'';
        else if (name == "nbsp")
            out += ' ';
        else {
            // Only the '&' is written and the scan goes on behind it, so an unknown entity comes
            // out as it was typed.
            out += in[i];
            continue;
        }
        // Continues after the ';', so decoded text is not decoded again: "&amp;lt;" becomes
        // "&lt;", not "<".
        i = semi;
    }
    return out;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// The value of attribute `name` inside a tag body, quoted with ' or " or bare.
std::string attribute(const std::string& tag, const std::string& name) {
    // The lowered copy serves only the search; the value is cut from the tag itself and keeps its
    // case.
    std::string lowered = lower(tag);
    size_t at = lowered.find(name + "=");
    if (at == std::string::npos) return {};
    size_t start = at + name.size() + 1;
    if (start >= tag.size()) return {};
    char quote = tag[start];
    if (quote == '\'' || quote == '"') {
        size_t end = tag.find(quote, start + 1);
        // Without a closing quote the rest of the tag is the value.
        return tag.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    size_t end = tag.find_first_of(" >", start);
    return tag.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::vector<TextRun> parseText(const std::string& text, bool html, std::uint32_t baseColor, bool baseBold) {
    std::vector<TextRun> runs;
    std::vector<Style> stack{{baseColor, baseBold, false}};
    if (!html) {
        appendText(runs, text, stack.back());
        return runs;
    }
    size_t i = 0;
    while (i < text.size()) {
        size_t lt = text.find('<', i);
        if (lt == std::string::npos) {
            appendText(runs, decodeEntities(text.substr(i)), stack.back());
            break;
        }
        if (lt > i) appendText(runs, decodeEntities(text.substr(i, lt - i)), stack.back());
        size_t gt = text.find('>', lt);
        if (gt == std::string::npos) {  // a lone '<' is text
            appendText(runs, text.substr(lt), stack.back());
            break;
        }
        std::string tag = text.substr(lt + 1, gt - lt - 1);
        std::string name = lower(tag.substr(0, tag.find_first_of(" /")));
        bool closing = !tag.empty() && tag[0] == '/';
        // For "/b" the cut above stops at the leading slash and gives an empty name, so it is
        // taken again from behind the slash.
        if (closing) name = lower(tag.substr(1));
        if (name == "br") {
            appendText(runs, "\n", stack.back());
        } else if (name == "font" || name == "b") {
            if (closing) {
                // The base style at the bottom must stay, since stack.back() is read for all later
                // text.
                if (stack.size() > 1) stack.pop_back();
            } else {
                Style next = stack.back();
                if (name == "b") next.bold = true;
                std::string color = attribute(tag, "color");
                if (!color.empty() && color[0] == '#') color = color.substr(1);
                // "#FF8000" loses its '#' and becomes 0xFF8000; a short form such as "#F80" keeps
                // the inherited colour.
                if (color.size() == 6) {
                    next.color = static_cast<std::uint32_t>(std::strtoul(color.c_str(), nullptr, 16));
                    next.hasColor = true;
                }
                // Pushed even when nothing changed, so that the closing tag has its own entry to
                // remove.
                stack.push_back(next);
            }
        }
        i = gt + 1;
    }
    return runs;
}

}  // namespace platform
