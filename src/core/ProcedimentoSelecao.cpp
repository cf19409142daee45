/*
 * Turns one select into the texts that run it as a procedure on either server, and keeps them for
 * the life of the process. The first call for a name and form replaces the input marks, builds the
 * block, the function and its call, and stores all three; later calls get that copy back. The
 * cache is shared between threads under a mutex, which is not held while the texts are built.
 */
#include "ProcedimentoSelecao.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

TProcedimentoLinhas ProcedimentoDeSelecao(const TDialeto &dialeto, const QString &nome,
                                          const QList<TEntradaProcedimento> &entradas,
                                          const QList<TEntradaProcedimento> &saidas, const QString &selecao)
{
    // The texts are the same for every call of a name on one server: made
    // once.
    static QMutex trava;
    static QHash<QString, TProcedimentoLinhas> feitos;
    // The key leaves out the inputs, outputs and select, so a name reused with another select
    // would get the first one's texts.
    const QString chave = nome + (dialeto.ProcedimentoEmBloco() ? QStringLiteral("/bloco") : QStringLiteral("/funcao"));
    {
        const QMutexLocker bloqueio(&trava);
        const auto it = feitos.constFind(chave);
        if (it != feitos.constEnd())
            return it.value();
    }
    QString bloco = selecao;
    QString funcao = selecao;
    QStringList entradasBloco, entradasFuncao, chamada, saidasDeclaradas, destinos;
    for (const TEntradaProcedimento &e : entradas) {
        const QString marca = QLatin1Char('{') + e.Nome + QLatin1Char('}');
        // The space after the colon sets a block variable apart from a bound ":NAME". Input CODIGO
        // becomes ": P_CODIGO" here, "p_codigo" in the function and ":CODIGO" in the call.
        bloco.replace(marca, QStringLiteral(": P_") + e.Nome);
        funcao.replace(marca, QStringLiteral("p_") + e.Nome.toLower());
        entradasBloco << QStringLiteral("P_%1 %2 = :%1").arg(e.Nome, e.Tipo);
        entradasFuncao << QStringLiteral("p_%1 %2").arg(e.Nome.toLower(), e.Tipo);
        chamada << QLatin1Char(':') + e.Nome;
    }
    for (const TEntradaProcedimento &s : saidas) {
        saidasDeclaradas << QStringLiteral("%1 %2").arg(s.Nome, s.Tipo);
        destinos << QStringLiteral(": ") + s.Nome;
    }
    TProcedimentoLinhas procedimento;
    // Outputs are filled by position, so they must follow the order of the select's columns. With
    // no inputs the parentheses are dropped too.
    procedimento.Bloco = QStringLiteral("execute block %1 returns (%2) as begin for %3 into %4 do suspend; end")
                             .arg(entradas.isEmpty() ? QString() : QLatin1Char('(') + entradasBloco.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                  saidasDeclaradas.join(QStringLiteral(", ")), bloco,
                                  destinos.join(QStringLiteral(", ")));
    // The function's text runs as it stands: its macros are written here.
    // Firebird never runs it.
    const QString corpo = dialeto.ProcedimentoEmBloco() ? funcao : dialeto.Padronizar(funcao);
    // The select must not contain "$fn$", which would end the body early.
    procedimento.Funcao = QStringLiteral("create or replace function pg_temp.%1(%2) returns table (%3) "
                                         "language sql stable as $fn$ %4 $fn$")
                              .arg(nome, entradasFuncao.join(QStringLiteral(", ")),
                                   saidasDeclaradas.join(QStringLiteral(", ")), corpo);
    procedimento.Chamada = QStringLiteral("select * from pg_temp.%1(%2)").arg(nome, chamada.join(QStringLiteral(", ")));
    const QMutexLocker bloqueio(&trava);
    // Two threads may both get here for one key; the second insert just replaces equal texts.
    feitos.insert(chave, procedimento);
    return procedimento;
}
