/*
 * Sends the stored filing kits of electronic lots to the court's service and records each answer.
 * Enviar walks the lots, EnviarLote reads a lot's waiting kits and runs them as a batch, and
 * EnviarKit claims one kit, calls the court and has GravarResposta store the outcome. Database
 * units are kept closed during the court's call: the claim is committed before it, and the answer
 * is written in a new unit that stays open to be committed with the next kit's claim. That open
 * unit, handed from kit to kit by EnviarLote, is the state to watch when changing the order of
 * steps. Conectar does the logon and is not called by Enviar.
 */
#include "EnvioLotesAjuizamento.h"

#include "AjuizamentoManual.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConfiguracaoAjuizamento.h"
#include "ControleProgresso.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "GeracaoArquivosAjuizamento.h"
#include "Info.h"
#include "LogKit.h"
#include "PeticionamentoIntermediario.h"
#include "TJSPProcesso.h"
#include "TJWebService.h"

#include <QDateTime>
#include <QThread>

namespace envio_kit {

bool Sim(const QString &valor)
{
    // Only the exact capital "S" counts as yes; an empty value or a lower-case "s" reads as no.
    return valor == QStringLiteral("S");
}

// Reads the first 19 characters as date and time, and falls back to the first 10 as a date at
// midnight. So "2024-03-05 10:20:30.5" gives 10:20:30, while "2024-03-05T10:20:30" fails the first
// format because of the T and gives 2024-03-05 00:00. Text that fits neither gives an invalid
// date.
QDateTime DataProtocolo(const QString &texto)
{
    const QString limpo = texto.trimmed();
    QDateTime data = QDateTime::fromString(limpo.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!data.isValid())
        data = QDateTime(QDate::fromString(limpo.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return data;
}

// The values must bind every parameter of the statement, and ZIP_ENVIO exactly when comZip is set.
// Without comZip the column is left out of the update, so the stored archive stays as it was.
void GravarPeticionamento(const TValoresSQL &valores, bool comZip)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = :ST_ENVIO, LOG_RETORNO = :LOG_RETORNO, "
                               "DT_HR_PROTOCOLO = :DT_HR_PROTOCOLO, ID_USUARIO = :ID_USUARIO, ID_PROCURADOR = :ID_PROCURADOR%1 "
                               "where ID_PETICIONAMENTO = :ID_PETICIONAMENTO")
                    .arg(comZip ? QStringLiteral(", ZIP_ENVIO = :ZIP_ENVIO") : QString()),
                valores);
}

// The executions bar of one lot's batch: the batch's counting goes to the
// window's executions bar with the lot's counters, and its stop request is
// the lots bar's, which the window's stop button sets. The bar stays shown
// from one lot to the next; the sender hides it after the last.
class TProgressoExecucoesKit : public IControleProgresso
{
public:
    // The two counters are held by reference, so each update shows their current values. They must
    // outlive this object, which is why EnviarLote declares them before it.
    TProgressoExecucoesKit(IControleProgresso *execucoes, IControleProgresso *lotes, const int &enviadas,
                           const int &comErro)
        : FExecucoes(execucoes)
        , FLotes(lotes)
        , FEnviadas(enviadas)
        , FComErro(comErro)
    {
    }

    void InitProgress(int maximo, const QString &texto, bool mostrarTempos) override
    {
        if (FExecucoes)
            FExecucoes->InitProgress(maximo, texto, mostrarTempos);
    }
    void UpdateProgress(const QString &) override
    {
        // The batch's own text is dropped in favour of the counters, for example " - Enviadas: 3 /
        // Com erro: 1".
        if (FExecucoes)
            FExecucoes->UpdateProgress(QStringLiteral(" - Enviadas: %1 / Com erro: %2").arg(FEnviadas).arg(FComErro));
    }
    void EndProgress() override {}
    // Without a lots bar there is nobody to ask for a stop, so the batch runs to its end.
    bool ParadaSolicitada() const override { return FLotes && FLotes->ParadaSolicitada(); }

private:
    IControleProgresso *FExecucoes;
    IControleProgresso *FLotes;
    const int &FEnviadas;
    const int &FComErro;
};

// Hides both bars when the send ends, also by an error.
struct TFimProgressoEnvio
{
    IControleProgresso *Lotes;
    IControleProgresso *Execucoes;

    ~TFimProgressoEnvio()
    {
        if (Execucoes)
            Execucoes->EndProgress();
        if (Lotes)
            Lotes->EndProgress();
    }
};

} // namespace envio_kit

using namespace envio_kit;

TParametrosEnvioKit TParametrosEnvioKit::Ler()
{
    TParametrosEnvioKit p;
    // Goes into the claim's test "D029 not in (0, :ACORDO)": with 1, debts at 0 or 1 let the
    // execution through; with 0 the list is (0, 0) and only debts at 0 do.
    p.Acordo = TParametrosPeticionamento::Ler().AjuizarEmAcordo ? 1 : 0;
    p.AssinarCDA = Sim(LerConfiguracao(36, QStringLiteral("N")));
    p.RegerarPeticao = Sim(LerConfiguracao(38, QStringLiteral("N")));
    p.VinculoProcurador = Sim(LerConfiguracao(ConfigAjuizamento::SomenteProcuradorDaExecucao));
    // Text that is not a number, or an empty setting, becomes 0.
    p.Vara = LerConfiguracao(ConfigAjuizamento::VaraAjuizamento).toInt();
    p.CertificadoInstituicao = ::CertificadoInstituicao();
    p.CertificadoProcurador = CertificadoProcuradorLogado();
    return p;
}

// The log and both bars may be null and are tested before use. The pause between logons goes
// through a function member, which sleeps the calling thread by default.
TEnvioLotesAjuizamento::TEnvioLotesAjuizamento(TTJWebService &cliente, const TParametrosEnvioKit &parametros,
                                               TModeloLogKit *log, IControleProgresso *progressoLotes,
                                               IControleProgresso *progressoExecucoes)
    : FCliente(cliente)
    , FParametros(parametros)
    , FLog(log)
    , FProgressoLotes(progressoLotes)
    , FProgressoExecucoes(progressoExecucoes)
    , FPausa([](int ms) { QThread::msleep(ulong(ms)); })
{
}

// A logon that returns false and one that throws EKoltErro count alike as a failed try, each
// followed by a pause. After TentativasLogon failures there is one more try outside the catch:
// with 3, up to four logons and three pauses. An error thrown by that last one reaches the caller
// as it is, and a plain refusal becomes an ERecusa with the service's code and description.
void TEnvioLotesAjuizamento::Conectar()
{
    bool conectado = false;
    for (int tentativa = 0; tentativa < TentativasLogon && !conectado; ++tentativa) {
        try {
            conectado = FCliente.SolicitaLogon(FParametros.CertificadoInstituicao);
        } catch (const EKoltErro &) {
            conectado = false;
        }
        if (!conectado)
            FPausa(PausaLogonMs);
    }
    if (!conectado)
        conectado = FCliente.SolicitaLogon(FParametros.CertificadoInstituicao);
    if (!conectado) {
        TTJProxy::Liberar();
        throw ERecusa(TituloConexao, QStringLiteral("Erro ao conectar no serviço do tribunal!\n%1: %2")
                                         .arg(FCliente.GetCodigo())
                                         .arg(FCliente.GetDescricao()));
    }
}

QString TEnvioLotesAjuizamento::NumeroCNJ(const QString &protocolo)
{
    // The cut at 25 is an upper bound; a full CNJ number has 20 digits.
    return Digitos(protocolo).left(25);
}

// The first nine digits of a CNJ number are its seven-digit sequence and two check digits:
// 12345678920248260100 gives 123456789.
QString TEnvioLotesAjuizamento::NumeroProcesso(const QString &protocolo)
{
    return NumeroCNJ(protocolo).left(9);
}

// The claim in a unit of its own, committed here also when the kit was not won. EnviarKit uses
// ReivindicarNaUnidade instead, to join the claim to a wider unit.
TReivindicacaoKit TEnvioLotesAjuizamento::Reivindicar(int idPeticionamento, int idExecucao, int acordo,
                                                      const QString &conexao)
{
    TTransacao unidade(conexao);
    const TReivindicacaoKit r = ReivindicarNaUnidade(idPeticionamento, idExecucao, acordo, conexao);
    unidade.Confirmar();
    return r;
}

// Needs a unit opened by the caller, who also commits it. The update is both test and claim: it
// changes a row only while ST_ENVIO is 0, so a second sender that finds the kit already at 4
// affects no row and gets Enviar false. Splitting it into a select and an update would let two
// senders file the same kit.
TReivindicacaoKit TEnvioLotesAjuizamento::ReivindicarNaUnidade(int idPeticionamento, int idExecucao, int acordo,
                                                               const QString &conexao)
{
    TReivindicacaoKit r;
    TConsulta reivindicar(conexao);
    reivindicar.Preparar(QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 4, LOG_RETORNO = 'Processando' "
                                        "where ID_PETICIONAMENTO = :ID and ST_ENVIO = 0"));
    reivindicar.Vincular(QStringLiteral("ID"), idPeticionamento);
    reivindicar.Executar();
    r.Enviar = reivindicar.LinhasAfetadas() == 1;
    if (r.Enviar) {
        // The debts are found by the execution's index: "D000 + 0" keeps
        // Firebird from also walking the whole key index for "D000 > 0".
        TConsulta execucao(conexao);
        // One row gives both the execution's status and the number of its debts whose D029 bars
        // the filing. They are read after the claim, so the check looks at the state at sending
        // and not at the time the lot was listed.
        execucao.Preparar(QStringLiteral("select GE.STATUS, (select count(1) from KOLT_LDIVIDA GL "
                                         "where GL.D000 + 0 > 0 and GL.ID_EXECUCAO = GE.ID_EXECUCAO "
                                         "and GL.D029 not in (0, :ACORDO)) "
                                         "from KOLT_EXECUCAO GE where GE.ID_EXECUCAO = :E"));
        execucao.Vincular(QStringLiteral("E"), idExecucao);
        execucao.Vincular(QStringLiteral("ACORDO"), acordo);
        execucao.Executar();
        if (execucao.Proximo()) {
            r.StatusExecucao = execucao.Valor(0).toInt();
            r.DividasImpedidas = execucao.Valor(1).toInt();
        }
    }
    return r;
}

// Gives the lot's kits still at ST_ENVIO 0 whose execution belongs to the lot's attorney;
// executions of another attorney in the same lot are left out. The list is read whole before the
// first kit is sent, and carries only ids, since another sender may take a kit in the meantime.
// The claim settles that.
QList<TEnvioLotesAjuizamento::TKit> TEnvioLotesAjuizamento::LerKits(const TLoteEnvioKit &lote) const
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select GP.ID_PETICIONAMENTO, GP.ID_EXECUCAO, GP.ID_LAYOUT_PETICAO "
                                     "from KOLT_PETICIONAMENTO GP join KOLT_EXECUCAO GE on (GE.ID_EXECUCAO = GP.ID_EXECUCAO "
                                     "and GE.ID_PROCURADOR = :ID_PROCURADOR_LOTE) "
                                     "where GP.ST_ENVIO = 0 and GP.ID_LOTE = :ID_LOTE and GP.ST_PETICIONAMENTO = 0 "
                                     "order by GP.ID_EXECUCAO"));
    consulta.Vincular(QStringLiteral("ID_PROCURADOR_LOTE"), lote.IdProcurador);
    consulta.Vincular(QStringLiteral("ID_LOTE"), lote.IdLote);
    consulta.Executar();
    QList<TKit> kits;
    while (consulta.Proximo())
        kits.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), consulta.Valor(2).toInt()});
    return kits;
}

// Gives empty bytes for both files when the row is not found.
TEnvioLotesAjuizamento::TArquivosKit TEnvioLotesAjuizamento::LerArquivosKit(int idPeticionamento)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select XML_ENVIO, ZIP_ENVIO from KOLT_PETICIONAMENTO "
                                     "where ID_PETICIONAMENTO = :ID_PETICIONAMENTO"));
    consulta.Vincular(QStringLiteral("ID_PETICIONAMENTO"), idPeticionamento);
    consulta.Executar();
    TArquivosKit arquivos;
    if (consulta.Proximo()) {
        arquivos.XML = consulta.Valor(0).toByteArray();
        arquivos.Zip = consulta.Valor(1).toByteArray();
    }
    return arquivos;
}

void TEnvioLotesAjuizamento::Enviar(const QList<TLoteEnvioKit> &lotes, int idProcuradorLogado)
{
    // Refusals gather over all lots of one run, so the previous run's are dropped here.
    FRecusas.clear();
    if (FProgressoLotes)
        FProgressoLotes->InitProgress(int(lotes.size()), QStringLiteral("Enviado(s) lote(s)"), false);
    const TFimProgressoEnvio fim{FProgressoLotes, FProgressoExecucoes};
    for (const TLoteEnvioKit &lote : lotes) {
        // With the attorney link on, a lot of another attorney is passed over but still counted on
        // the bar, which would otherwise not reach its maximum.
        if (FParametros.VinculoProcurador && lote.IdProcurador != idProcuradorLogado) {
            if (FProgressoLotes)
                FProgressoLotes->UpdateProgress();
            continue;
        }
        // False means a stop or an interrupted batch, and the lots after this one are not started.
        if (!EnviarLote(lote, idProcuradorLogado))
            break;
        if (FProgressoLotes)
            FProgressoLotes->UpdateProgress();
    }
}

// Sends the kits of one lot and closes the lot on both the normal and the error path. Gives false
// when the run should not go on to the next lot.
bool TEnvioLotesAjuizamento::EnviarLote(const TLoteEnvioKit &lote, int idProcuradorLogado)
{
    const QList<TKit> kits = LerKits(lote);
    int enviadas = 0;
    int comErro = 0;
    TProgressoExecucoesKit progresso(FProgressoExecucoes, FProgressoLotes, enviadas, comErro);
    TExecucaoLote execucao(AliasPadrao, &progresso);
    // The claim, the court's call with no unit open and the answer's
    // writes: each kit opens its own units.
    execucao.ItensComUnidadesProprias(true);
    // The unit of the last answer, left open for the next kit's claim:
    // both are committed together before the next call.
    std::optional<TTransacao> unidade;
    TResultadoLote resultado;
    try {
        resultado = execucao.Executar(
            int(kits.size()), QStringLiteral("Enviando execuções do lote"),
            [&](int i) { return QStringLiteral("Execução %1").arg(kits.at(i).IdExecucao); },
            [&](int i) {
                // A kit taken by another sender also gives false and so counts as an error on the
                // bar, though nothing was written for it.
                if (EnviarKit(lote, kits.at(i), idProcuradorLogado, execucao, unidade))
                    ++enviadas;
                else
                    ++comErro;
            });
        // The last kit's answer has no later claim to commit it, so it is committed here.
        if (unidade)
            unidade->Confirmar();
    } catch (...) {
        // A kit's claim that failed was undone alone: the answers before
        // it are kept, the lot is closed and audited with what was sent,
        // and the claim's error goes on up.
        if (unidade) {
            // A second failure here, or in closing the lot, is swallowed so that the first error
            // is the one that goes up.
            try {
                unidade->Confirmar();
            } catch (const EKoltErro &) {
            }
        }
        // The old unit must be gone before FecharLote opens its own, or the closing would sit
        // inside it and share its fate.
        unidade.reset();
        try {
            FecharLote(lote);
        } catch (const EKoltErro &) {
        }
        throw;
    }
    unidade.reset();
    FRecusas.append(execucao.Recusas());
    // Also when stopped: the kits sent so far count for the lot.
    FecharLote(lote);
    // The stop is asked again because it may have come during the last kit, when the batch itself
    // had nothing left to interrupt.
    return !resultado.Interrompido && !progresso.ParadaSolicitada();
}

// Gives true only when the court accepted the kit. On entry the unit may hold the previous kit's
// answer, still uncommitted. On a normal return it is open, with this kit's answer or refusal in
// it; after an error in the call or in recording the answer it is empty.
bool TEnvioLotesAjuizamento::EnviarKit(const TLoteEnvioKit &lote, const TKit &kit, int idProcuradorLogado,
                                       TExecucaoLote &execucao, std::optional<TTransacao> &unidade)
{
    // The claim, its checks and the call's log row, or the kit's refusal,
    // in the unit that holds the answer before it, under a savepoint of
    // their own.
    if (!unidade)
        unidade.emplace(AliasPadrao);
    const bool saoPaulo = Info.Cliente.Estado == QStringLiteral("SP");
    // The petition is rendered again only for São Paulo, with the setting on and a renderer given;
    // otherwise the stored archive is sent as it is.
    const bool regerar = saoPaulo && FParametros.RegerarPeticao && FRenderizador;
    TReivindicacaoKit r;
    TArquivosKit arquivos;
    TDocumentoKit peticao;
    int idLog = 0;
    QString motivo;
    {
        // Nested in the open unit, so an error in the claim or the render undoes only this kit's
        // part and leaves the previous answer to be committed by EnviarLote.
        TTransacao reivindicacao(AliasPadrao);
        r = ReivindicarNaUnidade(kit.IdPeticionamento, kit.IdExecucao, FParametros.Acordo, AliasPadrao);
        if (r.Liberado()) {
            // Read once the kit is ours: only one kit's files are held at a time.
            arquivos = LerArquivosKit(kit.IdPeticionamento);
            // Rendered before the claim is committed: a render that fails
            // undoes the claim with it, and the kit stays ready to send.
            if (regerar)
                peticao = FRenderizador->Peticao(kit.Layout, kit.IdExecucao);
            // Written with the claim so that the log row is already committed when the court is
            // called, and survives if the answer cannot be stored.
            idLog = GravarInicioLog(kit.IdPeticionamento, 0, QStringLiteral("Ajuizamento"));
        } else if (r.Enviar) {
            // Status 2 is the one waiting for filing, so a claimed kit refused at that status was
            // stopped by its debts. With another status, the text names that status instead.
            motivo = r.StatusExecucao == 2 ? TextoDividasImpedidas
                                           : QStringLiteral("A execução não se encontra mais em ajuizamento. Situação atual: ")
                                                 + TLotesKit::TextoStatusExecucao(r.StatusExecucao);
            // Replaces the claim's 4 and 'Processando' with 2 and the reason. The kit is then no
            // longer at 0, so LerKits does not offer it again.
            GravarPeticionamento({{QStringLiteral("ID_PETICIONAMENTO"), kit.IdPeticionamento},
                                  {QStringLiteral("ID_PROCURADOR"), idProcuradorLogado},
                                  {QStringLiteral("ID_USUARIO"), QVariant(QMetaType(QMetaType::Int))},
                                  {QStringLiteral("DT_HR_PROTOCOLO"), QVariant(QMetaType(QMetaType::QDateTime))},
                                  {QStringLiteral("ST_ENVIO"), 2},
                                  {QStringLiteral("LOG_RETORNO"), motivo}},
                                 false);
        }
        reivindicacao.Confirmar();
    }
    if (!r.Enviar)
        return false;   // taken or changed elsewhere: nothing written
    if (!r.Liberado()) {
        Registrar(*unidade, kit.IdExecucao, motivo, 1);
        execucao.RecusarAntesDeEscrever(motivo);
        return false;
    }
    // No unit stays open while the court answers.
    unidade->Confirmar();
    // Emptied so that the answer gets a new unit after the call; the court may take long, and an
    // open unit would hold its locks for that time.
    unidade.reset();

    bool aceito = false;
    try {
        TTJSPProcesso processo;
        processo.TJ = saoPaulo ? tjSP : tjRJ;
        processo.Load(arquivos.XML, arquivos.Zip);
        if (regerar) {
            const QString nome = QStringLiteral("Peticao%1.pdf").arg(kit.IdExecucao);
            TZipArquivo &zip = *processo.Zip();
            // Only an entry with the exact name is replaced, such as "Peticao123.pdf" for
            // execution 123. When there is none, the archive goes out unchanged.
            for (int n = 0; n < zip.Count(); ++n)
                if (zip.Nome(n) == nome)
                    zip.DefinirConteudo(n, peticao.Bytes);
        }
        aceito = FCliente.Ajuizamento(processo, FParametros.AssinarCDA, FParametros.CertificadoProcurador);
    } catch (...) {
        // The claim is already committed, so the kit stays at 4 with 'Processando' and is not
        // picked up by a later run. Only the call's log row is closed before the error goes up.
        RetornoLog(idLog);
        throw;
    }

    QString erro;
    try {
        unidade.emplace(AliasPadrao);
        // The execution, its debts, the kit and the log row's return are written in this one unit,
        // so they are kept or undone together.
        GravarResposta(lote, kit, idProcuradorLogado, aceito, idLog, erro);
    } catch (...) {
        // The answer's writes are undone whole; the call's log row is
        // closed on its own all the same, and the error goes on up.
        unidade.reset();
        // A failure to close the log row must not hide the error that undid the answer. The kit
        // remains at the committed 4, so a filing the court may have accepted is not sent again by
        // LerKits.
        try {
            RetornoLog(idLog);
        } catch (const EKoltErro &) {
        }
        throw;
    }
    if (!aceito)
        execucao.RecusarAntesDeEscrever(erro);
    // The line reaches the log when the unit is committed, which is before the next kit's call or
    // at the end of the lot.
    Registrar(*unidade, kit.IdExecucao, aceito ? QStringLiteral("Execução enviada ao tribunal.") : erro, aceito ? 0 : 1);
    return aceito;
}

// Writes the court's answer in the caller's open unit. An accepted kit updates the execution, its
// debts and the kit; a refused one touches only the kit and fills erro for the caller. Both read
// the client's last answer, so no other call may use the client in between.
void TEnvioLotesAjuizamento::GravarResposta(const TLoteEnvioKit &lote, const TKit &kit, int idProcuradorLogado,
                                            bool aceito, int idLog, QString &erro)
{
    // The order matters: the accepted branch overwrites entries 2 and 3, the user and the protocol
    // date, by position. They start as typed nulls, which is what a refused kit stores.
    TValoresSQL valores = {{QStringLiteral("ID_PETICIONAMENTO"), kit.IdPeticionamento},
                           {QStringLiteral("ID_PROCURADOR"), idProcuradorLogado},
                           {QStringLiteral("ID_USUARIO"), QVariant(QMetaType(QMetaType::Int))},
                           {QStringLiteral("DT_HR_PROTOCOLO"), QVariant(QMetaType(QMetaType::QDateTime))}};
    GravarRetornoLog(idLog);
    if (aceito) {
        const QString protocolo = FCliente.GetResposta(QStringLiteral("Protocolo"));
        const QDateTime data = DataProtocolo(FCliente.GetResposta(QStringLiteral("DataHora")));
        // The status moves only if it is still 2, so a change made while the court was answering
        // is kept. The other columns are written in either case.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO set DT_RETORNO_FORUM = :DT_RETORNO_FORUM, PR_EXECUCAO = :PR_EXECUCAO, "
                                   "PR_EXECUCAO_ANO = :PR_EXECUCAO_ANO, STATUS = (case when (STATUS = 2) then :STATUS else STATUS end), "
                                   "ID_VARA = :ID_VARA, ID_PROCURADOR = :ID_PROCURADOR, ID_CARTORIO = 0, PROCESSO_CNJ = :PROCESSO_CNJ "
                                   "where ID_EXECUCAO = :ID_EXECUCAO"),
                    {{QStringLiteral("DT_RETORNO_FORUM"), data},
                     {QStringLiteral("PR_EXECUCAO"), NumeroProcesso(protocolo)},
                     {QStringLiteral("PR_EXECUCAO_ANO"), data.date().year()},
                     {QStringLiteral("STATUS"), TAjuizamentoManual::StatusAjuizado(true, lote.TipoLote)},
                     {QStringLiteral("ID_VARA"), FParametros.Vara},
                     {QStringLiteral("ID_PROCURADOR"), idProcuradorLogado},
                     {QStringLiteral("PROCESSO_CNJ"), NumeroCNJ(protocolo)},
                     {QStringLiteral("ID_EXECUCAO"), kit.IdExecucao}});
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D016 = 'S' where ID_EXECUCAO = :ID_EXECUCAO"),
                    {{QStringLiteral("ID_EXECUCAO"), kit.IdExecucao}});
        valores[2].second = Info.Codigo_Usuario;
        valores[3].second = data;
        // The null LOG_RETORNO clears the claim's 'Processando', and the court's reply archive
        // takes the place of the kit that was sent.
        valores << std::pair{QStringLiteral("ST_ENVIO"), QVariant(1)}
                << std::pair{QStringLiteral("LOG_RETORNO"), QVariant(QMetaType(QMetaType::QString))}
                << std::pair{QStringLiteral("ZIP_ENVIO"), QVariant(FCliente.getLastZip().Salvar())};
        GravarPeticionamento(valores, true);
    } else {
        // The same text, cut to 950 characters, goes to the kit's row, the batch's refusals and
        // the log.
        erro = QStringLiteral("%1: %2").arg(FCliente.GetCodigo()).arg(FCliente.GetDescricao()).left(950);
        // The status is the same 4 the claim set; it is LOG_RETORNO that tells a refusal from a
        // kit still being processed.
        valores << std::pair{QStringLiteral("ST_ENVIO"), QVariant(4)} << std::pair{QStringLiteral("LOG_RETORNO"), QVariant(erro)};
        GravarPeticionamento(valores, false);
    }
}

// The line is added only after the unit commits, so the log does not announce an answer that was
// undone. The values are captured by copy because the call outlives this method, and the log must
// still exist at that moment. Status 0 marks a sent kit, 1 a refused one.
void TEnvioLotesAjuizamento::Registrar(TTransacao &unidade, int idExecucao, const QString &texto, int status)
{
    if (FLog)
        unidade.AposConfirmar([log = FLog, idExecucao, texto, status] { log->Adicionar(idExecucao, texto, status); });
}

// The closing and its audit entry share one unit, so neither is kept without the other. It runs
// after each batch, even when no kit was accepted.
void TEnvioLotesAjuizamento::FecharLote(const TLoteEnvioKit &lote)
{
    TTransacao unidade(AliasPadrao);
    TAjuizamentoManual::FecharLoteEnviado(lote.IdLote);
    AuditarNoPrograma(QStringLiteral("Ajuizou execuções do lote %1 - %2 através de ajuizamento eletrônico.")
                          .arg(lote.IdLote)
                          .arg(lote.Descricao.trimmed()));
    unidade.Confirmar();
}
