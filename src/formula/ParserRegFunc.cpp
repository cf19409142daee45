/*
 * Keeps one process-wide list of formula functions, filled by publishing and searched by
 * upper-cased name when a parser asks for one.
 */
#include "ParserRegFunc.h"

#include <vector>

namespace {

std::vector<TFuncaoParser> &regfunc_Registro()
{
    // Built on the first call, so another file's start-up code can publish before this file's own
    // globals are ready.
    static std::vector<TFuncaoParser> registro;
    return registro;
}

} // namespace

void ParserRegFunction(const QString &nome, TRotinaFuncao rotina)
{
    regfunc_Registro().push_back(TFuncaoParser{nome.toUpper(), rotina});
}

void ParserAddFunction(TMathParser &parser, const QString &nome)
{
    const QString chave = nome.toUpper();
    for (const TFuncaoParser &funcao : regfunc_Registro()) {
        if (funcao.Nome == chave) {
            parser.RegisterUserFunction(funcao.Nome, funcao.Rotina);
            return;
        }
    }
    // The message carries the name as the caller wrote it.
    throw EParserError(QStringLiteral("Função '%1' não encontrada").arg(nome));
}

QStringList NomesFuncoesRegistradas()
{
    QStringList nomes;
    for (const TFuncaoParser &funcao : regfunc_Registro())
        nomes.append(funcao.Nome);
    return nomes;
}
