#pragma once

#include "core/ExprProgram.h"

#include <QString>

namespace zxf {

// Turns a formula text into its compiled program (recursive descent, one pass).
//
// Precedence, lowest first; binary operators of one level group from the left:
//   or  |  and  |  not  |  = <> < <= > >=  |  + -  |  * / div mod  |  unary - +  |  operands
// "not" binds looser than a comparison, so "not A = B" means "not (A = B)".
// Operands: numbers ("12", "0.5"), texts in single quotes ('it''s' holds a quote), names of
// variables (letters of any alphabet, digits, "_"; also "[any text]"), function calls
// "Name(a, b, ...)" and parenthesised formulas. Keywords and names ignore letter case.
class ExpressionParser
{
public:
    // Raises zxf::Error "Ошибка в формуле [text]:\r\n<what is wrong>" when the text is not a
    // well-formed formula.
    static ExprProgram parse(const QString &text);

private:
    enum class TokenType {
        End, Number, String, Name, BracketName, LeftParen, RightParen, Comma,
        Plus, Minus, Star, Slash, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    };
    struct Token
    {
        TokenType type = TokenType::End;
        qsizetype position = 0; // from 0
        QString text;
        double number = 0;
    };

    class NestingGuard
    {
    public:
        explicit NestingGuard(ExpressionParser &parser);
        ~NestingGuard();
        NestingGuard(const NestingGuard &) = delete;
        NestingGuard &operator=(const NestingGuard &) = delete;

    private:
        ExpressionParser &m_parser;
    };
    static constexpr int MaxNesting = 256;

    explicit ExpressionParser(const QString &text);

    ExprProgram run();
    void parseOr();
    void parseAnd();
    void parseNot();
    void parseComparison();
    void parseAdditive();
    void parseMultiplicative();
    void parseUnary();
    void parsePrimary();
    void parseCall(const Token &name);

    bool isKeyword(const Token &token, QLatin1StringView keyword) const;
    void advance();
    Token scan();
    Token scanNumber(qsizetype start);
    Token scanString(qsizetype start);
    Token scanName(qsizetype start);
    Token scanBracketName(qsizetype start);

    void emitOp(ExprProgram::Op op, int arg = 0, int count = 0);
    void emitConstant(ExprValue value);
    int nameIndex(const QString &written);
    void patchJump(std::size_t at);
    [[noreturn]] void fail(const QString &detail) const;
    [[noreturn]] void failUnexpected() const;

    const QString &m_text;
    qsizetype m_pos = 0;
    Token m_token;
    ExprProgram m_program;
    int m_depth = 0;
    int m_nesting = 0;
};

} // namespace zxf
