#include "ReativacaoEmLote.h"

#include "AjudaAcordo.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroDividas.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "InternasSemPontoSalvamento.h"

#include <QSet>

namespace {

// The debts of the debt's latest recorded agreement, each with its own
// latest recorded agreement, and that agreement: one read per item.
const QString reatlote_DividasAcordo = QStringLiteral(
    "select A.REF_ACORDO, A.REF_DIVIDA, (select max(Z.REF_ACORDO) from KOLT_ACORDOS_HISTORICO Z "
    "where Z.REF_DIVIDA = A.REF_DIVIDA) from KOLT_ACORDOS_HISTORICO A "
    "where A.REF_ACORDO = (select max(M.REF_ACORDO) from KOLT_ACORDOS_HISTORICO M where M.REF_DIVIDA = :D000)");

// The debts of the debt's latest recorded agreement (acordo, 0 when it has
// none); outro tells whether one of them has a later recorded agreement
// than this one.
QList<int> reatlote_Dividas(int divida, int &acordo, bool &outro)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(reatlote_DividasAcordo);
    consulta.Vincular(QStringLiteral("D000"), divida);
    consulta.Executar();
    QList<int> dividas;
    acordo = 0;
    outro = false;
    while (consulta.Proximo()) {
        acordo = consulta.Valor(0).toInt();
        dividas.append(consulta.Valor(1).toInt());
        if (!ValorNulo(consulta.Valor(2)) && consulta.Valor(2).toInt() != acordo)
            outro = true;
    }
    return dividas;
}

QString reatlote_Linha(int divida, int acordo, const QString &motivo)
{
    return QStringLiteral("D000 = %1 - Ref_Acordo = %2 - %3").arg(divida).arg(acordo).arg(motivo);
}

} // namespace

QString TReativacaoEmLote::Condicao(bool emExecucao)
{
    return QStringLiteral("((D012 = 0) or (D012 is null)) and D016 = '%1' and D029 = 0")
        .arg(emExecucao ? QLatin1Char('S') : QLatin1Char('N'));
}

QString TReativacaoEmLote::ExpressaoLoteCancelamento()
{
    return QStringLiteral("(select C.ID_LOTE_CANCELAMENTO from KOLT_ACORDOS_HISTORICO H left join KOLT_CARNES C "
                          "on (C.REFERENCIAL = H.REF_ACORDO) where H.REF_DIVIDA = A.D000 and C.TIPO_CARNE < 5 "
                          "order by H.REF_ACORDO desc $$rows(1)$$)");
}

TReativacaoEmLote::TReativacaoEmLote(IControleProgresso *progresso)
    : FProgresso(progresso)
{
}

void TReativacaoEmLote::Executar(const QList<int> &dividas)
{
    FRecusas.clear();
    FReativados = 0;
    QStringList recusas;
    int reativados = 0;
    QSet<int> dividasReativadas;

    TTransacao transacao(AliasPadrao);
    TExecucaoLote execucao(AliasPadrao, FProgresso);
    execucao.PararNaPrimeiraRecusa(true);
    // Any error undoes the whole run, so the items go in chunks without a
    // savepoint each, and so do their audit lines and the units of the
    // reactivation itself; a refused agreement leaves nothing of itself
    // (ReativaAcordo refuses before it writes).
    execucao.ConfirmarACada(100);
    const TAuditoriaSemPontoSalvamento auditoriaDoBloco;
    const auto reativar = [&](int divida) {
        int acordo = 0;
        bool outro = false;
        const QList<int> doAcordo = reatlote_Dividas(divida, acordo, outro);
        if (outro) {
            recusas.append(reatlote_Linha(divida, acordo, QStringLiteral("Existe outro acordo para esta dívida")));
            return;
        }
        QStringList erro;
        if (!ReativaAcordo(acordo, TelaAuditoria, &erro)) {
            recusas.append(reatlote_Linha(divida, acordo, erro.value(0)));
            return;
        }
        ++reativados;
        for (const int outra : doAcordo)
            dividasReativadas.insert(outra);
    };
    execucao.Executar(
        dividas.size(), QStringLiteral("Reativando acordos"),
        [&](int i) { return QString::number(dividas.at(i)); },
        [&](int i) {
            const int divida = dividas.at(i);
            if (dividasReativadas.contains(divida))
                return;
            // The reactivation's own units join the item's: a refusal
            // writes nothing, and an error undoes the whole run.
            TTransacao item(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
            InternasSemPontoSalvamento(item);
            reativar(divida);
            item.Confirmar();
        });
    // Any error undoes the whole run.
    if (!execucao.Recusas().isEmpty())
        throw EKoltErro(execucao.Recusas().first().Motivo);
    transacao.Confirmar();
    FRecusas = recusas;
    FReativados = reativados;
}

// ---- The list's texts

QString TTextosReativacao::Ajuizamento(const QVariant &d016)
{
    return TCadastroDividas::TextoAjuizamento(d016.toString());
}

QString TTextosReativacao::Status(const QVariant &d029)
{
    return d029.isNull() ? QString() : TCadastroDividas::TextoStatus(d029.toInt());
}

QString TTextosReativacao::Livro(int referencial)
{
    auto achado = FLivros.constFind(referencial);
    if (achado == FLivros.constEnd()) {
        const QVariant livro = ValorUnicoSQL(AliasPadrao, QStringLiteral("select LIVRO from KOLT_LIVROS where REFERENCIAL = :R"),
                                             {{QStringLiteral("R"), referencial}});
        achado = FLivros.insert(referencial, livro.isNull() ? QString() : livro.toString().trimmed());
    }
    return achado.value();
}

QString TTextosReativacao::LivroDivida(const QVariant &d002)
{
    const QString livro = d002.isNull() || d002.toInt() <= 0 ? QString() : Livro(d002.toInt());
    return livro.isEmpty() ? QStringLiteral("Sem Livro") : livro;
}

QString TTextosReativacao::LivroExecucao(const QVariant &d026)
{
    return d026.isNull() || d026.toInt() == -1 ? QString() : Livro(d026.toInt());
}

QString TTextosReativacao::Pessoa(const QVariant &d011)
{
    if (d011.isNull())
        return QString();
    const int id = d011.toInt();
    auto achado = FPessoas.constFind(id);
    if (achado == FPessoas.constEnd()) {
        const QVariant nome = ValorUnicoSQL(AliasPadrao,
                                            QStringLiteral("select NOME_RAZAO from ROJ_PESSOA where ID_PESSOA = :P"),
                                            {{QStringLiteral("P"), id}});
        achado = FPessoas.insert(id, nome.toString().trimmed());
    }
    return achado.value();
}
