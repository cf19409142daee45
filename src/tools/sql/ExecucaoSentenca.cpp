/*
 * Runs a stored statement read-only on the data set's own connection and returns the result,
 * leaving the data set itself unchanged. Both entry points take one path: check the tables named,
 * set the row limit, collect the placeholders' values, run.
 */
#include "ExecucaoSentenca.h"

#include "ConjuntoDados.h"
#include "ExploradorTabelas.h"
#include "Info.h"

namespace {

// Refuses the statement when it names a table the user may not read.
void exsent_ConferirTabelas(const QString &sql)
{
    // The explorer object is built for this one check and reads the table lists again, so a
    // changed grant counts from the next run.
    const QString tabela = TExploradorTabelas(Info.SysAdmin, false).TabelaNaoAutorizada(sql);
    if (!tabela.isEmpty())
        throw ESQLNaoPermitido(QStringLiteral("Pesquisa não Autorizada em ") + tabela);
}

TResultadoSQL exsent_Executar(const TConjuntoDados &consulta, int limiteLinhas)
{
    exsent_ConferirTabelas(consulta.SQL());
    TExecutorSQL executor(consulta.Conexao(), TModoSQL::SomenteLeitura);
    executor.DefinirLimiteLinhas(limiteLinhas);
    return executor.Executar(consulta.SQL(), ParametrosDoConjunto(consulta));
}

} // namespace

QHash<QString, QVariant> ParametrosDoConjunto(const TConjuntoDados &consulta)
{
    QHash<QString, QVariant> parametros;
    for (const QString &nome : TExecutorSQL::Parametros(consulta.SQL()))
        parametros.insert(nome, consulta.Parametro(nome));
    return parametros;
}

TResultadoSQL ExecutarSentencaArmazenada(const TConjuntoDados &consulta)
{
    return exsent_Executar(consulta, 0);
}

QSqlRecord RegistroSentencaArmazenada(const TConjuntoDados &consulta)
{
    return exsent_Executar(consulta, 1).Registro;
}
