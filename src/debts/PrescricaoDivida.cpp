#include "PrescricaoDivida.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroDividas.h"
#include "CadastroPadrao.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "RegrasAcoesDivida.h"
#include "ServicosDicionario.h"
#include "StatusDivida.h"

#include <QVariant>

#include <optional>

namespace prescricao {

const QString TituloDeclarar = QStringLiteral("Prescrever Dívida");
const QString TituloPrescreverCancelar = QStringLiteral("Prescrever e Cancelar Dívida");
const QString DividaEmAcordo = QStringLiteral("Divida em acordo...\r\nCancele o acordo primeiro!");
const QString JaPrescrita = QStringLiteral("Dívida já prescrita");

// Debts of a filtered walk confirmed together, so that the disk is not
// waited on once per debt; each is still kept or refused alone.
constexpr int DividasPorConfirmacao = 1000;

// The debt's row under the lock.
struct TLinhaPrescricao
{
    int Status = 0;
    QVariant Prescricao;   // D069
    int Acordo = 0;        // D012
    QString Ajuizamento;   // D016
};

TLinhaPrescricao LinhaPrescricao(const QVariantList &linha)
{
    TLinhaPrescricao l;
    l.Status = linha.at(0).toInt();
    l.Prescricao = linha.at(1);
    l.Acordo = ValorNulo(linha.at(2)) ? 0 : linha.at(2).toInt();
    l.Ajuizamento = linha.at(3).toString().trimmed();
    return l;
}

TLinhaPrescricao Travar(int divida)
{
    const std::optional<QVariantList> linha =
        TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"),
                    {QStringLiteral("D029"), QStringLiteral("D069"), QStringLiteral("D012"), QStringLiteral("D016")},
                    {{QStringLiteral("D000"), divida}});
    if (!linha)
        throw ERecusa(TituloDeclarar, QStringLiteral("A dívida %1 não foi encontrada.").arg(divida));
    return LinhaPrescricao(*linha);
}

// The debt's row as the cancellation reads it, with D069.
TDividaLida LerParaCancelar(int divida)
{
    const std::optional<TDividaLida> linha = LerDividaParaCancelar(divida, {QStringLiteral("D069")});
    if (!linha)
        throw ERecusa(TituloDeclarar, QStringLiteral("A dívida %1 não foi encontrada.").arg(divida));
    return *linha;
}

// The change memory of D069.
void MemoriaPrescricao(int divida, const QVariant &anterior, const QDateTime &data, const QDateTime &agora)
{
    TF_Mem::AdicionarMemoria(TCadastroDividas::TabelaMemoria, divida, QString(),
                             data.isValid() ? TextoMemoria(data) : QString(), TextoMemoria(anterior),
                             QStringLiteral("D069"), agora);
}

// D069 and DT_PRESCRICAO written (a null date withdraws), with the change
// memory of D069, when the debt's row meets the condition (appended to the
// key's); false when it did not.
bool MarcarSe(int divida, const QVariant &anterior, const QDateTime &data, const QString &condicao)
{
    const QDateTime agora = ServerNow();
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("update KOLT_LDIVIDA set DT_PRESCRICAO = :DT_PRESCRICAO, D069 = :D069 where D000 = :D000")
               + condicao);
    c.Vincular(QStringLiteral("DT_PRESCRICAO"), data.isValid() ? QVariant(agora) : QVariant(QMetaType::fromType<QDateTime>()));
    c.Vincular(QStringLiteral("D069"), data.isValid() ? QVariant(data) : QVariant(QMetaType::fromType<QDateTime>()));
    c.Vincular(QStringLiteral("D000"), divida);
    c.Executar();
    if (c.LinhasAfetadas() == 0)
        return false;
    MemoriaPrescricao(divida, anterior, data, agora);
    return true;
}

// The debt's row already locked by the walk.
void Marcar(int divida, const QVariant &anterior, const QDateTime &data)
{
    MarcarSe(divida, anterior, data, QString());
}

// A debt not prescribed yet, with one of the statuses, is declared by one
// update, which takes the row's lock itself: read under a lock first and
// then updated, the row makes Firebird write pages out in the middle of the
// walk, debt after debt. False when the debt does not qualify; the caller
// then reads it under the lock to tell why.
bool DeclararSeLivre(int divida, const QDateTime &data, const QString &status)
{
    return MarcarSe(divida, QVariant(), data, QStringLiteral(" and D069 is null and D029 in (%1)").arg(status));
}

QString TextoData(const QDateTime &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace prescricao

using namespace prescricao;

TPrescricaoDivida::TPrescricaoDivida(IControleProgresso *progresso)
    : FProgresso(progresso)
{
}

void TPrescricaoDivida::FecharLog(const QString &titulo)
{
    if (!FLog.isEmpty())
        FTituloLog = titulo;
}

// The debts of a walk are confirmed in chunks, and a chunk with a failing
// debt is run again debt by debt: what a debt counts for the walk (done, or
// passed over with its reason) is told only once its chunk is confirmed, so
// that no debt is logged or counted twice.
void TPrescricaoDivida::Concluir(TTransacao &unidade, int divida, const QString &motivo, int &feitas)
{
    if (motivo.isEmpty())
        unidade.AposConfirmar([&feitas] { ++feitas; });
    else
        unidade.AposConfirmar([this, divida, motivo] { FLog.append({divida, motivo}); });
    unidade.Confirmar();
}

// The process is verified with the protocol at the first debt only; the
// protocol refusing it (the clerk was told why) stops the walk there.
void TPrescricaoDivida::Ocorrencia(int divida, const TInfoOcorrencia &processo)
{
    if (GravarProcesso(Info.Modulo, divida, processo, QString(), FVerificar) <= 0) {
        if (FVerificar)
            throw EAbortado(QStringLiteral("O processo %1 foi recusado.").arg(processo.Processo));
        throw EKoltErro(QStringLiteral("O processo %1 foi recusado.").arg(processo.Processo));
    }
    FVerificar = false;
}

// ---- Declare and withdraw

void TPrescricaoDivida::ConferirDeclaracao(const TDividaAcao &divida)
{
    if (divida.Acordo >= 1)
        throw ERecusa(TituloDeclarar, DividaEmAcordo);
    if (divida.Status != 0)
        throw ERecusa(TituloDeclarar, QStringLiteral("Somente dívidas em aberto podem ser prescritas!"));
    if (TdmAcoesDivida::EmProtesto(divida))
        throw ERecusa(TituloDeclarar, QStringLiteral("Dívida aguardando protesto."));
}

QString TPrescricaoDivida::HistoricoDeclaracao(const QDateTime &data)
{
    return QStringLiteral("Prescreveu a Dívida na data de ") + TextoData(data);
}

QString TPrescricaoDivida::HistoricoPrescreverCancelar(const QDateTime &data)
{
    return QStringLiteral("Prescreveu e Cancelou a Dívida na data de ") + TextoData(data);
}

bool TPrescricaoDivida::Declarar(const QList<TDividaAcao> &dividas, bool lote, const QDateTime &data,
                                 const TInfoOcorrencia &processo)
{
    ExigirAcaoDivida(lote ? TAcaoDivida::PrescreverFiltradasInserir : TAcaoDivida::PrescreverInserir);
    FLog.clear();
    FVerificar = true;
    const QList<TDividaAcao> alvo = lote ? dividas : dividas.mid(0, 1);
    if (!lote && !alvo.isEmpty())
        ConferirDeclaracao(alvo.first());
    const TInfoOcorrencia ocorrencia = ProcessoComTipo(processo, processo.CodSis);
    int feitas = 0;
    TExecucaoLote execucao(AliasPadrao, FProgresso);
    execucao.ConfirmarACada(DividasPorConfirmacao);
    execucao.JuntarUnidadesDosItens(true);
    execucao.Executar(
        alvo.size(), QStringLiteral("Prescrevendo Dívidas"), [&](int i) { return QString::number(alvo.at(i).Divida); },
        [&](int i) {
            const TDividaAcao &divida = alvo.at(i);
            TTransacao unidade(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
            QString motivo;
            if (TdmAcoesDivida::EmProtesto(divida) || !DeclararSeLivre(divida.Divida, data, QStringLiteral("0"))) {
                const TLinhaPrescricao linha = Travar(divida.Divida);
                if (linha.Status != 0)
                    motivo = QStringLiteral("Dívida em situação diferente de Em Aberto");
                else if (!ValorNulo(linha.Prescricao))
                    motivo = JaPrescrita;
                else if (TdmAcoesDivida::EmProtesto(divida))
                    motivo = QStringLiteral("Dívida aguardando protesto");
                else
                    Marcar(divida.Divida, linha.Prescricao, data);
            }
            if (motivo.isEmpty())
                Ocorrencia(divida.Divida, ocorrencia);
            Concluir(unidade, divida.Divida, motivo, feitas);
        });
    for (const TRecusaLote &recusa : execucao.Recusas())
        FLog.append({alvo.at(recusa.Indice).Divida, recusa.Motivo});
    FecharLog(lote ? QStringLiteral("Dívidas que não foram prescritas") : QStringLiteral("Dívida não foi prescrita"));
    return feitas > 0;
}

bool TPrescricaoDivida::Remover(const QList<TDividaAcao> &dividas, bool lote, const TInfoOcorrencia &processo)
{
    ExigirAcaoDivida(lote ? TAcaoDivida::PrescreverFiltradasRemover : TAcaoDivida::PrescreverRemover);
    FLog.clear();
    FVerificar = true;
    const QList<TDividaAcao> alvo = lote ? dividas : dividas.mid(0, 1);
    const TInfoOcorrencia ocorrencia = ProcessoComTipo(processo, processo.CodSis);
    int feitas = 0;
    TExecucaoLote execucao(AliasPadrao, FProgresso);
    execucao.ConfirmarACada(DividasPorConfirmacao);
    execucao.JuntarUnidadesDosItens(true);
    execucao.Executar(
        alvo.size(), QStringLiteral("Removendo Prescrição"), [&](int i) { return QString::number(alvo.at(i).Divida); },
        [&](int i) {
            const int divida = alvo.at(i).Divida;
            TTransacao unidade(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
            const TLinhaPrescricao linha = Travar(divida);
            QString motivo;
            if (linha.Status == 4)
                motivo = lote ? QStringLiteral("Dívida cancelada") : QStringLiteral("Dívida Cancelada");
            else if (ValorNulo(linha.Prescricao))
                motivo = QStringLiteral("Dívida sem prescrição");
            if (motivo.isEmpty()) {
                Ocorrencia(divida, ocorrencia);
                Marcar(divida, linha.Prescricao, QDateTime());
            }
            Concluir(unidade, divida, motivo, feitas);
        });
    for (const TRecusaLote &recusa : execucao.Recusas())
        FLog.append({alvo.at(recusa.Indice).Divida, recusa.Motivo});
    FecharLog(lote ? QStringLiteral("Dívidas que não tiveram prescrição removida")
                 : QStringLiteral("Dívida não teve prescrição removida"));
    return feitas > 0;
}

// ---- Prescribe and cancel

void TPrescricaoDivida::ConferirPrescreverCancelar(const TDividaAcao &divida)
{
    if (TdmAcoesDivida::EmProtesto(divida))
        throw ERecusa(TituloPrescreverCancelar,
                      QStringLiteral("Dívida não pode ser prescrita pois está aguardando protesto."));
    if (divida.Status != 0 && divida.Status != 1)
        throw ERecusa(TituloPrescreverCancelar,
                      QStringLiteral("Não é possível prescrever dívida com situação diferente de Em Aberto ou Em Acordo!"));
}

bool TPrescricaoDivida::PrescreverECancelar(const QList<TDividaAcao> &dividas, bool lote, bool cancelarAcordos,
                                            bool cancelarEmExecucao, const QDateTime &data,
                                            const TInfoOcorrencia &processo)
{
    ExigirAcaoDivida(lote ? TAcaoDivida::PrescreverCancelarFiltradas : TAcaoDivida::PrescreverCancelar);
    FLog.clear();
    FVerificar = true;
    const QList<TDividaAcao> alvo = lote ? dividas : dividas.mid(0, 1);
    if (!lote && !alvo.isEmpty())
        ConferirPrescreverCancelar(alvo.first());
    const TInfoOcorrencia ocorrencia = ProcessoComTipo(processo, processo.CodSis);
    int feitas = 0;
    TExecucaoLote execucao(AliasPadrao, FProgresso);
    execucao.ConfirmarACada(DividasPorConfirmacao);
    execucao.JuntarUnidadesDosItens(true);
    execucao.Executar(
        alvo.size(), QStringLiteral("Prescrevendo e Cancelando Dívidas"),
        [&](int i) { return QString::number(alvo.at(i).Divida); },
        [&](int i) {
            const TDividaAcao &divida = alvo.at(i);
            TTransacao unidade(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
            // The mark, the cancellation (its agreement only for a debt not
            // filed) and the occurrence stand or fall together. The debt is
            // read without its lock and the prescription is written by the
            // cancellation's own update, so that the row changes once:
            // Firebird writes pages out for a row changed twice in a walk.
            // The row read here is the one the cancellation goes on from.
            const TDividaLida linha = LerParaCancelar(divida.Divida);
            const QVariant prescricao = linha.Valores.at(0);
            QString motivo;
            if (linha.Status == 1 && !cancelarAcordos)
                motivo = lote ? QStringLiteral("Dívida em acordo") : QStringLiteral("Dívida em Acordo");
            else if (linha.Status > 1)
                motivo = QStringLiteral("Dívida não está Em Aberto ou Em Acordo.");
            else if (!ValorNulo(prescricao))
                motivo = JaPrescrita;
            else if (TdmAcoesDivida::EmProtesto(divida))
                motivo = QStringLiteral("Dívida aguardando protesto");
            if (motivo.isEmpty()) {
                const QDateTime agora = ServerNow();
                MemoriaPrescricao(divida.Divida, prescricao, data, agora);
                const bool cancelaAcordo =
                    cancelarAcordos && linha.Status == 1 && linha.Acordo >= 1 && linha.Ajuizamento == u"N";
                if (!CancelarDividaLida(divida.Divida, linha, QStringLiteral("Dívida"), true, cancelaAcordo, true,
                                        cancelarEmExecucao,
                                        {{QStringLiteral("DT_PRESCRICAO"), agora}, {QStringLiteral("D069"), data}}))
                    throw EKoltErro(QStringLiteral("A dívida %1 não pode ser cancelada.").arg(divida.Divida));
                Ocorrencia(divida.Divida, ocorrencia);
            }
            Concluir(unidade, divida.Divida, motivo, feitas);
        });
    const QString problema = lote ? QStringLiteral("Problema ao Prescrever e Cancelar a Divida")
                                  : QStringLiteral("Problema ao Prescrever e Cancelar a Dívida");
    for (const TRecusaLote &recusa : execucao.Recusas())
        FLog.append({alvo.at(recusa.Indice).Divida, problema});
    FecharLog(lote ? QStringLiteral("Dívidas não prescritas") : QStringLiteral("Dívida não foi prescrita e cancelada"));
    return feitas > 0;
}

// ---- Interruptions

bool CriacaoAcordoInterrompe()
{
    return TParametrosPagamentos::Ler().InterrompePrescricao != u"N";
}

QList<TInterrupcaoPrescricao> InterrupcoesPrescricao(int identificador, bool execucao)
{
    // The debts (alias d) of one key; each part of the union binds its own.
    // The history holds the current agreement too: the cancelled ones are
    // the others.
    const QString dividas = execucao ? QStringLiteral("d.ID_EXECUCAO = :%1") : QStringLiteral("d.D000 = :%1");
    const QString sql =
        QStringLiteral(
            "select d.D000, d.D004, cast('Criação de Acordo - Atual' as varchar(50)), d.D012, d.D022 "
            "from KOLT_LDIVIDA d where %1 and d.D012 > 0 and d.D022 is not null "
            "union all "
            "select d.D000, d.D004, cast('Pagamento de Parcela - Acordo Atual' as varchar(50)), p.REFERENCIAL, "
            "p.DATA_PAGTO from KOLT_LDIVIDA d join KOLT_PARCELAS p on p.REFERENCIAL_CARNE = d.D012 "
            "where %2 and d.D012 > 0 and p.REFERENCIAL > 0 and p.STATUS in (4, 5, 12) and p.DATA_PAGTO is not null "
            "union all "
            "select d.D000, d.D004, cast('Criação de Acordo - Cancelado' as varchar(50)), h.REF_ACORDO, c.DATA_CRIACAO "
            "from KOLT_LDIVIDA d join KOLT_ACORDOS_HISTORICO h on h.REF_DIVIDA = d.D000 "
            "join KOLT_CARNES c on c.REFERENCIAL = h.REF_ACORDO "
            "where %3 and (d.D012 is null or h.REF_ACORDO <> d.D012) and c.DATA_CRIACAO is not null "
            "union all "
            "select d.D000, d.D004, cast('Pagamento de Parcela - Acordo Cancelado' as varchar(50)), p.REFERENCIAL, "
            "p.DATA_PAGTO from KOLT_LDIVIDA d join KOLT_ACORDOS_HISTORICO h on h.REF_DIVIDA = d.D000 "
            "join KOLT_PARCELAS p on p.REFERENCIAL_CARNE = h.REF_ACORDO "
            "where %4 and (d.D012 is null or h.REF_ACORDO <> d.D012) and p.REFERENCIAL > 0 "
            "and p.STATUS in (4, 5, 12) and p.DATA_PAGTO is not null "
            "order by 1, 5 desc, 3, 4")
            .arg(dividas.arg(QStringLiteral("C1")), dividas.arg(QStringLiteral("C2")), dividas.arg(QStringLiteral("C3")),
                 dividas.arg(QStringLiteral("C4")));
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    for (const char *nome : {"C1", "C2", "C3", "C4"})
        c.Vincular(QString::fromLatin1(nome), identificador);
    c.Executar();
    QList<TInterrupcaoPrescricao> linhas;
    while (c.Proximo())
        linhas.append({c.Valor(0).toInt(), c.Valor(1).toString().trimmed(), c.Valor(2).toString().trimmed(),
                       c.Valor(3).toInt(), c.Valor(4).toDateTime()});
    return linhas;
}
