/*
 * Compiles formula text into an ExprProgram by recursive descent with one token of lookahead. Each
 * precedence level calls the next tighter one: or, and, not, comparisons, + and -, then * / div
 * mod, then unary signs, then operands. Each operator is emitted after its operands, which yields
 * postfix code. emitOp tracks the stack depth after each instruction, and the maximum becomes
 * maxStackDepth for the evaluator. Every error throws zxf::Error framed by
 * Expression::errorMessage, with 1-based positions, and NestingGuard bounds the recursion.
 */
#include "core/ExpressionParser.h"

#include "core/Error.h"
#include "core/Expression.h"

#include <algorithm>

namespace zxf {

using Op = ExprProgram::Op;

ExprProgram ExpressionParser::parse(const QString &text)
{
    return ExpressionParser(text).run();
}

ExpressionParser::ExpressionParser(const QString &text) : m_text(text) {}

ExprProgram ExpressionParser::run()
{
    // Loads the first token; every parse step expects m_token to hold the current lookahead.
    advance();
    if (m_token.type == TokenType::End)
        fail(QStringLiteral("Пустая формула"));
    parseOr();
    // A stray ")" makes parseOr stop early, so it gets its own message before the general
    // leftover-text one.
    if (m_token.type == TokenType::RightParen)
        fail(QStringLiteral("Лишняя закрывающая скобка в позиции %1").arg(m_token.position + 1));
    if (m_token.type != TokenType::End)
        fail(QStringLiteral("Лишний текст в позиции %1: [%2]")
                 .arg(QString::number(m_token.position + 1), m_text.mid(m_token.position)));
    // The parser is a temporary, so the program is moved out.
    return std::move(m_program);
}

void ExpressionParser::parseOr()
{
    // The guard sits on parseOr, which every bracketed group and every call argument passes
    // through, so each level of brackets counts once.
    const NestingGuard guard(*this);
    parseAnd();
    while (isKeyword(m_token, QLatin1StringView("OR"))) {
        advance();
        // The jump's index is kept because its target is known only after the right operand. In "a
        // or b or c" a true a jumps to the second OrJump, which sees the same true and jumps to
        // the end.
        const std::size_t jump = m_program.code.size();
        emitOp(Op::OrJump);
        parseAnd();
        // Without this check "false or 5" would yield 5; with it, the right operand must be a
        // boolean too.
        emitOp(Op::RequireBool, 1);
        patchJump(jump);
    }
}

void ExpressionParser::parseAnd()
{
    parseNot();
    while (isKeyword(m_token, QLatin1StringView("AND"))) {
        advance();
        const std::size_t jump = m_program.code.size();
        emitOp(Op::AndJump);
        parseNot();
        emitOp(Op::RequireBool, 0);
        patchJump(jump);
    }
}

void ExpressionParser::parseNot()
{
    // "not" binds looser than comparisons, so "not a = b" negates the comparison. The guard bounds
    // chains such as "not not not x".
    if (isKeyword(m_token, QLatin1StringView("NOT"))) {
        const NestingGuard guard(*this);
        advance();
        parseNot();
        emitOp(Op::Not);
        return;
    }
    parseComparison();
}

void ExpressionParser::parseComparison()
{
    // The loop makes comparisons left-associative: "a = b = c" compares the boolean result of a =
    // b with c.
    parseAdditive();
    for (;;) {
        Op op;
        switch (m_token.type) {
        case TokenType::Equal: op = Op::Equal; break;
        case TokenType::NotEqual: op = Op::NotEqual; break;
        case TokenType::Less: op = Op::Less; break;
        case TokenType::LessEqual: op = Op::LessEqual; break;
        case TokenType::Greater: op = Op::Greater; break;
        case TokenType::GreaterEqual: op = Op::GreaterEqual; break;
        default: return;
        }
        advance();
        parseAdditive();
        emitOp(op);
    }
}

void ExpressionParser::parseAdditive()
{
    parseMultiplicative();
    // The loop is left-associative, so 10 - 3 - 2 gives (10 - 3) - 2 = 5.
    while (m_token.type == TokenType::Plus || m_token.type == TokenType::Minus) {
        const Op op = m_token.type == TokenType::Plus ? Op::Add : Op::Subtract;
        advance();
        parseMultiplicative();
        emitOp(op);
    }
}

void ExpressionParser::parseMultiplicative()
{
    parseUnary();
    for (;;) {
        Op op;
        // "div" and "mod" are name tokens matched without regard to case, so "Div" and "MOD" work
        // too.
        if (m_token.type == TokenType::Star)
            op = Op::Multiply;
        else if (m_token.type == TokenType::Slash)
            op = Op::Divide;
        else if (isKeyword(m_token, QLatin1StringView("DIV")))
            op = Op::IntDivide;
        else if (isKeyword(m_token, QLatin1StringView("MOD")))
            op = Op::Modulo;
        else
            return;
        advance();
        parseUnary();
        emitOp(op);
    }
}

void ExpressionParser::parseUnary()
{
    // Unary plus emits nothing, but it still recurses, so it needs the guard as well.
    if (m_token.type == TokenType::Plus) {
        const NestingGuard guard(*this);
        advance();
        parseUnary();
        return;
    }
    if (m_token.type != TokenType::Minus) {
        parsePrimary();
        return;
    }
    const NestingGuard guard(*this);
    advance();
    const std::size_t before = m_program.code.size();
    parseUnary();
    // "-2" is kept as the constant -2 rather than 2 and a negation
    auto &last = m_program.code.back();
    // Folding needs the operand to be exactly one numeric PushConstant. "-2" and "-(2)" fold to
    // -2, and "- -2" folds twice to 2. "-x" and "-'5'" get a Negate at run time. The constant is
    // changed in its slot, so its index stays valid.
    if (m_program.code.size() == before + 1 && last.op == Op::PushConstant
        && m_program.constants[last.arg].isNumber()) {
        ExprValue &constant = m_program.constants[last.arg];
        constant = ExprValue(-constant.number());
        return;
    }
    emitOp(Op::Negate);
}

void ExpressionParser::parsePrimary()
{
    // Copied because advance overwrites m_token.
    const Token token = m_token;
    switch (token.type) {
    case TokenType::Number:
        advance();
        emitConstant(ExprValue(token.number));
        return;
    case TokenType::String:
        advance();
        emitConstant(ExprValue(token.text));
        return;
    case TokenType::BracketName:
        advance();
        emitOp(Op::LoadVariable, nameIndex(token.text));
        return;
    case TokenType::Name:
        // Keywords cannot be operands, so "mod" alone fails instead of loading a variable named
        // MOD.
        if (isKeyword(token, QLatin1StringView("DIV")) || isKeyword(token, QLatin1StringView("MOD"))
            || isKeyword(token, QLatin1StringView("AND")) || isKeyword(token, QLatin1StringView("OR"))
            || isKeyword(token, QLatin1StringView("NOT")))
            failUnexpected();
        advance();
        // A name followed by "(" is a call, even with blanks in between; otherwise it is a
        // variable.
        if (m_token.type == TokenType::LeftParen)
            parseCall(token);
        else
            emitOp(Op::LoadVariable, nameIndex(token.text));
        return;
    case TokenType::LeftParen:
        advance();
        parseOr();
        if (m_token.type != TokenType::RightParen) {
            // At the end of the text the message points at the opening bracket rather than at the
            // end.
            if (m_token.type == TokenType::End)
                fail(QStringLiteral("Не закрыта скобка, открытая в позиции %1").arg(token.position + 1));
            fail(QStringLiteral("Ожидается \")\" в позиции %1").arg(m_token.position + 1));
        }
        advance();
        return;
    default:
        failUnexpected();
    }
}

void ExpressionParser::parseCall(const Token &name)
{
    const qsizetype openAt = m_token.position;
    advance();
    int count = 0;
    // "f()" takes zero arguments. Each argument is a full parseOr, so "f(a or b, 1)" works, and
    // the arguments stay on the stack in order.
    if (m_token.type != TokenType::RightParen) {
        for (;;) {
            parseOr();
            ++count;
            if (m_token.type != TokenType::Comma)
                break;
            advance();
        }
    }
    if (m_token.type != TokenType::RightParen) {
        if (m_token.type == TokenType::End)
            fail(QStringLiteral("Не закрыта скобка, открытая в позиции %1").arg(openAt + 1));
        fail(QStringLiteral("Ожидается \")\" или \",\" в позиции %1").arg(m_token.position + 1));
    }
    // The count must fit the 16-bit count field of Instruction.
    if (count > 0xFFFF)
        fail(QStringLiteral("Слишком много аргументов функции [%1]").arg(name.text));
    advance();
    emitOp(Op::CallFunction, nameIndex(name.text), count);
}

bool ExpressionParser::isKeyword(const Token &token, QLatin1StringView keyword) const
{
    // The keyword comparison ignores case.
    return token.type == TokenType::Name && token.text.compare(keyword, Qt::CaseInsensitive) == 0;
}

void ExpressionParser::advance()
{
    m_token = scan();
}

ExpressionParser::Token ExpressionParser::scan()
{
    while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
        ++m_pos;
    const qsizetype start = m_pos;
    // The End token is placed at the text's length.
    if (start >= m_text.size())
        return Token{TokenType::End, start, {}, 0};
    const QChar c = m_text.at(start);
    // Only ASCII digits start a number, while letters of any script start a name, so Cyrillic
    // names are allowed.
    if (c.isDigit() && c.unicode() < 128)
        return scanNumber(start);
    if (c == u'\'')
        return scanString(start);
    if (c == u'[')
        return scanBracketName(start);
    if (c.isLetter() || c == u'_')
        return scanName(start);

    // At the end of the text next is a null QChar, which matches no second character.
    const QChar next = start + 1 < m_text.size() ? m_text.at(start + 1) : QChar();
    auto single = [&](TokenType type) {
        m_pos = start + 1;
        return Token{type, start, {}, 0};
    };
    auto pair = [&](TokenType type) {
        m_pos = start + 2;
        return Token{type, start, {}, 0};
    };
    switch (c.unicode()) {
    case u'(': return single(TokenType::LeftParen);
    case u')': return single(TokenType::RightParen);
    case u',': return single(TokenType::Comma);
    case u'+': return single(TokenType::Plus);
    case u'-': return single(TokenType::Minus);
    case u'*': return single(TokenType::Star);
    case u'/': return single(TokenType::Slash);
    case u'=': return single(TokenType::Equal);
    case u'<':
        if (next == u'>')
            return pair(TokenType::NotEqual);
        if (next == u'=')
            return pair(TokenType::LessEqual);
        return single(TokenType::Less);
    case u'>':
        if (next == u'=')
            return pair(TokenType::GreaterEqual);
        return single(TokenType::Greater);
    default:
        break;
    }
    // Any other character, "." included, is rejected here.
    fail(QStringLiteral("Недопустимый символ [%1] в позиции %2").arg(QString(c), QString::number(start + 1)));
}

ExpressionParser::Token ExpressionParser::scanNumber(qsizetype start)
{
    auto isAsciiDigit = [this](qsizetype i) {
        return i < m_text.size() && m_text.at(i).unicode() >= u'0' && m_text.at(i).unicode() <= u'9';
    };
    qsizetype end = start;
    while (isAsciiDigit(end))
        ++end;
    // A point belongs to the number only when a digit follows it: "12.5" is one token, while in
    // "12." the point is left behind and then rejected as a character.
    if (end < m_text.size() && m_text.at(end) == u'.' && isAsciiDigit(end + 1)) {
        ++end;
        while (isAsciiDigit(end))
            ++end;
    }
    m_pos = end;
    const QString digits = m_text.mid(start, end - start);
    return Token{TokenType::Number, start, digits, digits.toDouble()};
}

ExpressionParser::Token ExpressionParser::scanString(qsizetype start)
{
    QString value;
    qsizetype i = start + 1;
    for (;;) {
        if (i >= m_text.size())
            fail(QStringLiteral("Не закрыта строка, начатая в позиции %1").arg(start + 1));
        const QChar c = m_text.at(i++);
        if (c != u'\'') {
            value.append(c);
            continue;
        }
        // A doubled quote stands for one quote: 'it''s' gives it's.
        if (i < m_text.size() && m_text.at(i) == u'\'') {
            value.append(c);
            ++i;
            continue;
        }
        break;
    }
    m_pos = i;
    return Token{TokenType::String, start, value, 0};
}

ExpressionParser::Token ExpressionParser::scanName(qsizetype start)
{
    qsizetype end = start + 1;
    while (end < m_text.size() && (m_text.at(end).isLetterOrNumber() || m_text.at(end) == u'_'))
        ++end;
    m_pos = end;
    return Token{TokenType::Name, start, m_text.mid(start, end - start), 0};
}

ExpressionParser::Token ExpressionParser::scanBracketName(qsizetype start)
{
    // A bracketed name runs to the first "]", so it may hold blanks and operator characters: "[a +
    // b]" names one variable "a + b". Surrounding blanks are trimmed, so "[ ]" counts as empty.
    const qsizetype close = m_text.indexOf(u']', start + 1);
    if (close < 0)
        fail(QStringLiteral("Не закрыто имя, начатое в позиции %1").arg(start + 1));
    const QString name = m_text.mid(start + 1, close - start - 1).trimmed();
    if (name.isEmpty())
        fail(QStringLiteral("Пустое имя переменной в позиции %1").arg(start + 1));
    m_pos = close + 1;
    return Token{TokenType::BracketName, start, name, 0};
}

void ExpressionParser::emitOp(Op op, int arg, int count)
{
    // parseCall has already checked that count fits in 16 bits.
    m_program.code.push_back({op, static_cast<std::uint16_t>(count), arg});
    switch (op) {
    case Op::PushConstant:
    case Op::LoadVariable:
        ++m_depth;
        break;
    case Op::CallFunction:
        // "f(a, b, c)" pops three values and pushes one, so the depth changes by -2.
        m_depth += 1 - count;
        break;
    case Op::Negate:
    case Op::Not:
    case Op::RequireBool:
        break;
    default: // binary operators, and the fall-through path of the jumps
        --m_depth;
        break;
    }
    m_program.maxStackDepth = std::max(m_program.maxStackDepth, m_depth);
}

void ExpressionParser::emitConstant(ExprValue value)
{
    m_program.constants.push_back(std::move(value));
    emitOp(Op::PushConstant, static_cast<int>(m_program.constants.size() - 1));
}

int ExpressionParser::nameIndex(const QString &written)
{
    // Names are stored once per upper-cased spelling: "fb + Fb" loads "FB" twice from one slot,
    // and messages show "fb", the first spelling.
    const QString upper = written.toUpper();
    const auto found = std::find(m_program.names.begin(), m_program.names.end(), upper);
    if (found != m_program.names.end())
        return static_cast<int>(found - m_program.names.begin());
    m_program.names.push_back(upper);
    m_program.writtenNames.push_back(written);
    return static_cast<int>(m_program.names.size() - 1);
}

void ExpressionParser::patchJump(std::size_t at)
{
    // The target is the index of the next instruction to be emitted, just past RequireBool.
    m_program.code[at].arg = static_cast<std::int32_t>(m_program.code.size());
}

ExpressionParser::NestingGuard::NestingGuard(ExpressionParser &parser) : m_parser(parser)
{
    // bounds the recursion, so a hostile text cannot exhaust the call stack
    if (++m_parser.m_nesting > MaxNesting)
        m_parser.fail(QStringLiteral("Слишком глубокая вложенность в позиции %1").arg(m_parser.m_token.position + 1));
}

// Leaving a level undoes its count, so the counter measures depth, not the number of groups: "(1)
// + (2)" reaches the same level twice.
ExpressionParser::NestingGuard::~NestingGuard()
{
    --m_parser.m_nesting;
}

void ExpressionParser::fail(const QString &detail) const
{
    throw Error(Expression::errorMessage(m_text, detail));
}

void ExpressionParser::failUnexpected() const
{
    // The end of the text gets its own message because it has no position worth naming.
    if (m_token.type == TokenType::End)
        fail(QStringLiteral("Неожиданный конец формулы: ожидается операнд"));
    fail(QStringLiteral("Ожидается операнд в позиции %1").arg(m_token.position + 1));
}

} // namespace zxf
