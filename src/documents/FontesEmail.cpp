/*
 * Tests an e-mail source's select by running it with a limit of no row and, on request, brings its
 * column rows in line with the result. ValidaSQL leads: SentencaTeste builds the statement, the
 * executor returns the result's columns, MontaCampos inserts and deletes rows to match them, and
 * ValidaChave then gives each missing mark to a row. That order matters, since the marks are
 * chosen among the rows MontaCampos leaves behind. The methods hold no state of their own: they
 * work on what the tables contain and find a source by its ID_ARQUIVO.
 */
#include "FontesEmail.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecutorSQL.h"
#include "FuncoesDB.h"

#include <QList>
#include <QSqlField>
#include <QStringList>

#include <algorithm>

namespace {

// A column name cannot be bound as a parameter, so it is put into the SQL text with arg; it comes
// from these two literals alone.
QString fem_ColunaDaMarca(TMarcaCampoEmail marca)
{
    return marca == TMarcaCampoEmail::Chave ? QStringLiteral("CAMPO_CHAVE") : QStringLiteral("CAMPO_EMAIL");
}

struct fem_Campo
{
    int Id = 0;
    QString Nome;
};

// The source's column rows, in the order of their ID_CAMPO.
QList<fem_Campo> fem_Campos(int idArquivo)
{
    // ValidaChave takes the first row as its default, so it depends on this order by.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_CAMPO, SQL_CAMPO from ROJ_ARQUIVO_EMAIL_CAMPO "
                                     "where ID_ARQUIVO = :ARQUIVO order by ID_CAMPO"));
    consulta.Vincular(QStringLiteral("ARQUIVO"), idArquivo);
    consulta.Executar();
    QList<fem_Campo> campos;
    while (consulta.Proximo())
        campos.append({InteiroOuZero(consulta.Valor(0)), consulta.Valor(1).toString()});
    return campos;
}

} // namespace

QString TFontesEmail::SentencaTeste(const QString &sqlSelect, const QString &sqlWhere)
{
    QString sql = QStringLiteral("select ") + sqlSelect;
    if (!sqlWhere.trimmed().isEmpty())
        sql += QStringLiteral("\nWhere ") + sqlWhere;
    // The line break keeps the limit out of a "--" comment that may end the user's text. "A from
    // T" with "B = 1" becomes "select A from T", "Where B = 1" and the limit, on three lines.
    return sql + QLatin1Char('\n') + TDialeto::DaConexao(AliasPadrao).LimitaLinhas(0);
}

bool TFontesEmail::ValidaSQL(int idArquivo, const QString &sqlSelect, const QString &sqlWhere, bool insere)
{
    QSqlRecord colunas;
    // The try covers the test run alone: an error while the column rows are written reaches the
    // caller as an exception, not as false.
    try {
        TExecutorSQL executor(AliasPadrao, TModoSQL::SomenteLeitura);
        colunas = executor.Executar(SentencaTeste(sqlSelect, sqlWhere)).Registro;
    } catch (const EKoltErro &) {
        return false;
    }
    if (insere) {
        // The three steps are confirmed together; an exception in one of them leaves before
        // Confirmar.
        TTransacao transacao(AliasPadrao);
        MontaCampos(idArquivo, colunas);
        ValidaChave(idArquivo, TMarcaCampoEmail::Chave);
        ValidaChave(idArquivo, TMarcaCampoEmail::Email);
        transacao.Confirmar();
    }
    return true;
}

void TFontesEmail::MontaCampos(int idArquivo, const QSqlRecord &colunas)
{
    TTransacao transacao(AliasPadrao);
    // Read once, before any insert, so the deletion below looks at the earlier rows alone. With
    // rows A and B and a result of B and C, C is inserted, A deleted and B left untouched.
    const QList<fem_Campo> existentes = fem_Campos(idArquivo);
    QStringList nomes;
    for (int i = 0; i < colunas.count(); ++i) {
        const QSqlField campo = colunas.field(i);
        nomes.append(campo.name());
        const bool existe = std::any_of(existentes.cbegin(), existentes.cend(),
                                        [&campo](const fem_Campo &c) { return c.Nome == campo.name(); });
        if (existe)
            continue;
        const int idCampo = ProximoNumeroTravado(AliasPadrao, QStringLiteral("ROJ_ARQUIVO_EMAIL_CAMPO"),
                                                 QStringLiteral("ID_CAMPO"), false, QString());
        // CAMPO_EMAIL is not named here and takes the table's default; ValidaChave sets the marks
        // afterwards.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into ROJ_ARQUIVO_EMAIL_CAMPO "
                                   "(ID_CAMPO, ID_ARQUIVO, SQL_CAMPO, TIPO_CAMPO, CAMPO_CHAVE, DESC_CAMPO) "
                                   "values (:CAMPO, :ARQUIVO, :NOME, :TIPO, 0, '')"),
                    {{QStringLiteral("CAMPO"), idCampo},
                     {QStringLiteral("ARQUIVO"), idArquivo},
                     {QStringLiteral("NOME"), campo.name()},
                     {QStringLiteral("TIPO"), TipoCampo(campo.metaType())}});
    }
    for (const fem_Campo &campo : existentes) {
        if (nomes.contains(campo.Nome))
            continue;
        // A deleted row takes its marks with it, which is why ValidaChave has to run after this
        // method.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from ROJ_ARQUIVO_EMAIL_CAMPO where ID_CAMPO = :CAMPO"),
                    {{QStringLiteral("CAMPO"), campo.Id}});
    }
    transacao.Confirmar();
}

void TFontesEmail::ValidaChave(int idArquivo, TMarcaCampoEmail marca)
{
    // A mark already set is kept, even when another column would fit the default better.
    if (!CampoMarcado(idArquivo, marca).isEmpty())
        return;
    const QList<fem_Campo> campos = fem_Campos(idArquivo);
    // A source without column rows stays unmarked; first() below needs a list that is not empty.
    if (campos.isEmpty())
        return;
    // With rows 4 NOME, 7 Email_Com and 9 EMAIL2, the key mark goes to 4 and the e-mail mark to 7.
    // Without the last two rows both marks would go to 4.
    int escolhido = campos.first().Id;
    if (marca == TMarcaCampoEmail::Email) {
        for (const fem_Campo &campo : campos) {
            if (campo.Nome.startsWith(QLatin1String("EMAIL"), Qt::CaseInsensitive)) {
                escolhido = campo.Id;
                break;
            }
        }
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update ROJ_ARQUIVO_EMAIL_CAMPO set %1 = 1 where ID_ARQUIVO = :ARQUIVO and ID_CAMPO = :CAMPO")
                    .arg(fem_ColunaDaMarca(marca)),
                {{QStringLiteral("ARQUIVO"), idArquivo}, {QStringLiteral("CAMPO"), escolhido}});
}

QString TFontesEmail::CampoMarcado(int idArquivo, TMarcaCampoEmail marca)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select SQL_CAMPO from ROJ_ARQUIVO_EMAIL_CAMPO "
                                     "where ID_ARQUIVO = :ARQUIVO and %1 = 1 order by ID_CAMPO")
                          .arg(fem_ColunaDaMarca(marca)));
    consulta.Vincular(QStringLiteral("ARQUIVO"), idArquivo);
    consulta.Executar();
    // When several rows carry the mark, the one with the smallest ID_CAMPO answers.
    return consulta.Proximo() ? consulta.Valor(0).toString().trimmed() : QString();
}

int TFontesEmail::TipoCampo(const QMetaType &tipo)
{
    // Goes by the type the driver reports: a decimal delivered as QString counts as text. A time
    // shares the date code, and types not listed fall back to text.
    switch (tipo.id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
        return tceTexto;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return tceNumerico;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return tceData;
    case QMetaType::Double:
    case QMetaType::Float:
        return tceDecimal;
    case QMetaType::QByteArray:
        return tceMemo;
    default:
        return tceTexto;
    }
}
