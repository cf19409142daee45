/*
 * Keeps reusable document texts in UVE_MODELOS_DOC, with each statement limited to the module and
 * type given to the constructor. The object holds no rows: each call goes to the database, and a
 * model is named by its whole description. That description, "[n] name", is built by SalvarNovo
 * and taken apart again by NumeroDoModelo and NomeDoModelo. The default is a flag on the row,
 * which TornarPadrao moves from one model to another.
 */
#include "ModelosDocumento.h"

#include "Banco.h"
#include "Excecoes.h"

#include <algorithm>

QString TModeloDocumento::TextoExibido() const
{
    // The suffix is for display; lookups need Descricao, which does not carry it.
    return Padrao ? Nome + QStringLiteral(" (Padrão)") : Nome;
}

TModelosDocumento::TModelosDocumento(const QString &conexao, const QString &modulo, int tipo)
    : FConexao(conexao)
    , FModulo(modulo)
    , FTipo(tipo)
{
}

QList<TModeloDocumento> TModelosDocumento::Listar() const
{
    TConsulta consulta(FConexao);
    // The document itself is not selected, so listing does not load every text; Documento reads
    // one when it is needed.
    consulta.Preparar(QStringLiteral("select DESCRICAO, PADRAO from UVE_MODELOS_DOC "
                                     "where MODULO = :MODULO and TIPO = :TIPO order by DESCRICAO"));
    consulta.Vincular(QStringLiteral("MODULO"), FModulo);
    consulta.Vincular(QStringLiteral("TIPO"), FTipo);
    consulta.Executar();
    QList<TModeloDocumento> modelos;
    while (consulta.Proximo()) {
        TModeloDocumento modelo;
        modelo.Descricao = consulta.Valor(0).toString();
        modelo.Numero = NumeroDoModelo(modelo.Descricao);
        modelo.Nome = NomeDoModelo(modelo.Descricao);
        // A null flag reads as 0, so such a model is not the default.
        modelo.Padrao = consulta.Valor(1).toInt() == 1;
        modelos.append(modelo);
    }
    // The database orders by text, which puts "[10]" before "[2]"; this sort puts the numbers
    // right. Being stable, it keeps models with the same number in the order of their
    // descriptions.
    std::stable_sort(modelos.begin(), modelos.end(),
                     [](const TModeloDocumento &a, const TModeloDocumento &b) { return a.Numero < b.Numero; });
    return modelos;
}

QByteArray TModelosDocumento::Documento(const QString &descricao) const
{
    return ValorUnicoSQL(FConexao,
                         QStringLiteral("select DOCUMENTO from UVE_MODELOS_DOC "
                                        "where MODULO = :MODULO and TIPO = :TIPO and DESCRICAO = :DESCRICAO"),
                         {{QStringLiteral("MODULO"), FModulo},
                          {QStringLiteral("TIPO"), FTipo},
                          {QStringLiteral("DESCRICAO"), descricao}})
        .toByteArray();
}

// Finds the model by its flag, not by its description. An empty result may mean no default or a
// default with an empty text.
QByteArray TModelosDocumento::DocumentoPadrao() const
{
    TConsulta consulta(FConexao);
    consulta.Preparar(QStringLiteral("select DOCUMENTO from UVE_MODELOS_DOC "
                                     "where MODULO = :MODULO and TIPO = :TIPO and PADRAO = 1"));
    consulta.Vincular(QStringLiteral("MODULO"), FModulo);
    consulta.Vincular(QStringLiteral("TIPO"), FTipo);
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toByteArray() : QByteArray();
}

QString TModelosDocumento::SalvarNovo(const QString &nome, const QByteArray &documento) const
{
    // Trimmed before the test, so a name of blanks alone is refused too.
    const QString limpo = nome.trimmed();
    if (limpo.isEmpty())
        throw EKoltErro(QStringLiteral("Nome não informado!"));
    // The number comes from the count, not from the highest number in use: with [2] and [3] left
    // after [1] was deleted, the next is [3] again.
    const int quantidade = ValorUnicoSQL(FConexao,
                                         QStringLiteral("select count(*) from UVE_MODELOS_DOC "
                                                        "where MODULO = :MODULO and TIPO = :TIPO"),
                                         {{QStringLiteral("MODULO"), FModulo}, {QStringLiteral("TIPO"), FTipo}})
                               .toInt();
    // The cut applies to prefix and name together: "[7] " leaves 26 characters for the name, "[12]
    // " leaves 25. The number is filled in before the name is joined, so a "%1" in the name stays
    // as typed.
    const QString descricao = (QStringLiteral("[%1] ").arg(quantidade + 1) + limpo).left(TamanhoDescricao);
    ExecutarSQL(FConexao,
                QStringLiteral("insert into UVE_MODELOS_DOC (MODULO, TIPO, DESCRICAO, DOCUMENTO, PADRAO) "
                               "values (:MODULO, :TIPO, :DESCRICAO, :DOCUMENTO, 0)"),
                {{QStringLiteral("MODULO"), FModulo},
                 {QStringLiteral("TIPO"), FTipo},
                 {QStringLiteral("DESCRICAO"), descricao},
                 {QStringLiteral("DOCUMENTO"), documento}});
    // The caller needs this text to find the model again, since the name may have been cut.
    return descricao;
}

// Replaces the text alone; description and default flag stay. A description that matches no row
// changes nothing.
void TModelosDocumento::SalvarExistente(const QString &descricao, const QByteArray &documento) const
{
    ExecutarSQL(FConexao,
                QStringLiteral("update UVE_MODELOS_DOC set DOCUMENTO = :DOCUMENTO "
                               "where MODULO = :MODULO and TIPO = :TIPO and DESCRICAO = :DESCRICAO"),
                {{QStringLiteral("DOCUMENTO"), documento},
                 {QStringLiteral("MODULO"), FModulo},
                 {QStringLiteral("TIPO"), FTipo},
                 {QStringLiteral("DESCRICAO"), descricao}});
}

// The other models keep their numbers. Deleting the default leaves the module and type without one
// until TornarPadrao is called.
void TModelosDocumento::Excluir(const QString &descricao) const
{
    ExecutarSQL(FConexao,
                QStringLiteral("delete from UVE_MODELOS_DOC "
                               "where MODULO = :MODULO and TIPO = :TIPO and DESCRICAO = :DESCRICAO"),
                {{QStringLiteral("MODULO"), FModulo},
                 {QStringLiteral("TIPO"), FTipo},
                 {QStringLiteral("DESCRICAO"), descricao}});
}

void TModelosDocumento::TornarPadrao(const QString &descricao) const
{
    TTransacao transacao(FConexao);
    // This has to come before the new flag is set, or it would clear that one as well. The
    // transaction confirms both updates together.
    RemoverPadrao();
    ExecutarSQL(FConexao,
                QStringLiteral("update UVE_MODELOS_DOC set PADRAO = 1 "
                               "where MODULO = :MODULO and TIPO = :TIPO and DESCRICAO = :DESCRICAO"),
                {{QStringLiteral("MODULO"), FModulo},
                 {QStringLiteral("TIPO"), FTipo},
                 {QStringLiteral("DESCRICAO"), descricao}});
    transacao.Confirmar();
}

// Called by itself, it leaves the module and type with no default.
void TModelosDocumento::RemoverPadrao() const
{
    ExecutarSQL(FConexao,
                QStringLiteral("update UVE_MODELOS_DOC set PADRAO = 0 "
                               "where MODULO = :MODULO and TIPO = :TIPO and PADRAO = 1"),
                {{QStringLiteral("MODULO"), FModulo}, {QStringLiteral("TIPO"), FTipo}});
}

int TModelosDocumento::NumeroDoModelo(const QString &descricao)
{
    const qsizetype abre = descricao.indexOf(QLatin1Char('['));
    const qsizetype fecha = descricao.indexOf(QLatin1Char(']'));
    // Missing brackets, or a "]" before the first "[", give 0, as does content that is no integer.
    // Such models come first in Listar.
    if (abre < 0 || fecha <= abre)
        return 0;
    return descricao.mid(abre + 1, fecha - abre - 1).trimmed().toInt();
}

QString TModelosDocumento::NomeDoModelo(const QString &descricao)
{
    // SalvarNovo writes no blank inside the brackets, so the first blank ends the prefix: "[3]
    // Citação por edital" gives "Citação por edital". Without a blank the name is empty.
    const qsizetype branco = descricao.indexOf(QLatin1Char(' '));
    return branco < 0 ? QString() : descricao.mid(branco + 1, TamanhoDescricao);
}
