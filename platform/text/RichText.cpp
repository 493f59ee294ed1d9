/*
 * Turns text marked up with bold, colour and size tags into runs that each carry one style. The
 * text is split into literal and tag tokens, a stack then pairs closing tags with opening ones,
 * and a last pass walks the tokens with a stack of styles to build the runs. Tags that are
 * unknown, badly formed or left without a partner come out as ordinary text, so bad markup is
 * displayed instead of failing.
 */
#include "platform/text.h"

#include <cctype>
#include <optional>

namespace platform {
namespace {

enum class TagKind { Bold, Color, Size };

struct Token {
    enum { Literal, Open, Close } type = Literal;
    TagKind kind = TagKind::Bold;
    std::string raw;  // the text as written
    engine::Color color;
    int size = 0;
    // Set on both tags of a matched pair; a tag where it stays false is output through its raw
    // text.
    bool honoured = false;
};

std::optional<engine::Color> ParseHexColour(std::string_view v) {
    // Needs '#' and exactly six hex digits, in either case: "#ff8000" gives 255/255, 128/255 and
    // 0, with alpha 1.
    if (v.size() != 7 || v[0] != '#') return std::nullopt;
    float channels[3];
    for (int c = 0; c < 3; ++c) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(v[1 + c * 2 + k])));
            int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        channels[c] = static_cast<float>(value) / 255.f;
    }
    return engine::Color(channels[0], channels[1], channels[2], 1.f);
}

std::optional<int> ParseSize(std::string_view v) {
    // Three digits at most keep the number at 999 or below, so it cannot overflow before the range
    // check.
    if (v.empty() || v.size() > 3) return std::nullopt;
    int n = 0;
    for (char ch : v) {
        if (ch < '0' || ch > '9') return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    if (n < 1 || n > 512) return std::nullopt;
    return n;
}

// The tag between '<' and '>' (exclusive), or nothing when it is not one we know.
std::optional<Token> ParseTag(std::string_view inner) {
    Token t;
    t.raw = "<" + std::string(inner) + ">";
    // Names match exactly, so "B" or "b " falls through to the last branch and stays text.
    if (inner == "b") t.type = Token::Open, t.kind = TagKind::Bold;
    else if (inner == "/b") t.type = Token::Close, t.kind = TagKind::Bold;
    else if (inner == "/color") t.type = Token::Close, t.kind = TagKind::Color;
    else if (inner == "/size") t.type = Token::Close, t.kind = TagKind::Size;
    else if (inner.substr(0, 6) == "color=") {
        auto c = ParseHexColour(inner.substr(6));
        if (!c) return std::nullopt;
        t.type = Token::Open, t.kind = TagKind::Color, t.color = *c;
    } else if (inner.substr(0, 5) == "size=") {
        auto n = ParseSize(inner.substr(5));
        if (!n) return std::nullopt;
        t.type = Token::Open, t.kind = TagKind::Size, t.size = *n;
    } else return std::nullopt;
    return t;
}

std::vector<Token> Tokenise(std::string_view text) {
    std::vector<Token> tokens;
    auto literal = [&](std::string_view s) {
        // Neighbouring literal pieces share one token. An empty piece may still create an empty
        // token, which append() drops later.
        if (tokens.empty() || tokens.back().type != Token::Literal) tokens.push_back({});
        tokens.back().raw.append(s);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            literal(text.substr(i));
            break;
        }
        literal(text.substr(i, open - i));
        std::size_t close = text.find('>', open + 1);
        std::size_t nextOpen = text.find('<', open + 1);
        std::optional<Token> tag;
        // A '<' can start a tag only if its '>' comes before the next '<'. In "a < b <b>" the
        // first bracket is text and the second is still tried as a tag.
        if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen))
            tag = ParseTag(text.substr(open + 1, close - open - 1));
        if (tag) {
            tokens.push_back(std::move(*tag));
            i = close + 1;
        } else {
            // Consumes the bracket alone, so a tag further on is still found.
            literal("<");
            i = open + 1;
        }
    }
    return tokens;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<Token> tokens = Tokenise(text);
    // A closing tag honours the innermost open tag only when it is of its kind.
    std::vector<std::size_t> open;
    // Pairing is done before any style is applied, since an opening tag counts only once its
    // partner is known. In "<b>x<size=20>y</b>" the size tag is on top when "</b>" arrives, so
    // nothing pairs and the whole text shows as written.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.type == Token::Open) open.push_back(i);
        else if (t.type == Token::Close && !open.empty() && tokens[open.back()].kind == t.kind) {
            t.honoured = tokens[open.back()].honoured = true;
            open.pop_back();
        }
    }

    std::vector<TextRun> runs;
    std::vector<TextStyle> styles{TextStyle{}};
    auto append = [&](const std::string& s) {
        if (s.empty()) return;
        const TextStyle& st = styles.back();
        if (!runs.empty()) {
            const TextStyle& last = runs.back().style;
            // Extending a run of equal style keeps an unpaired tag from splitting the text around
            // it.
            if (last.hasColor == st.hasColor && last.color == st.color && last.bold == st.bold &&
                last.size == st.size) {
                runs.back().text += s;
                return;
            }
        }
        runs.push_back({s, st});
    };
    for (const Token& t : tokens) {
        if (t.type == Token::Literal || !t.honoured) {
            append(t.raw);
        } else if (t.type == Token::Open) {
            // Starts from the enclosing style, so nested tags add up.
            TextStyle st = styles.back();
            if (t.kind == TagKind::Bold) st.bold = true;
            else if (t.kind == TagKind::Color) st.hasColor = true, st.color = t.color;
            else st.size = t.size;
            styles.push_back(st);
        } else if (styles.size() > 1) {
            // Honoured pairs are properly nested, so this brings back the style in force before
            // the matching opening tag.
            styles.pop_back();
        }
    }
    return runs;
}

}  // namespace platform
