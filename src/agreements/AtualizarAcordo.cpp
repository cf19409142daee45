/*
 * Recomputes the open instalments of agreement carnês with a formula, one inscription per batch
 * item. The constructor prepares the three statements that each item reuses; Processar opens the
 * batch, and ProcessarInscricao does the work of one item in four phases. It reads the carnês with
 * their instalments, evaluates the formula on the open ones, locks and compares the carnês that
 * would change, and only then writes. The order matters: no lock is taken while formulas run, and
 * a refusal must come before the first update. The parser in FFormula is shared by the whole run,
 * so its inputs and output are set again for each instalment.
 */
#include "AtualizarAcordo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Calculo.h"
#include "Constantes.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "MathParser.h"
#include "RegrasProcessamento.h"
#include "StatusCarne.h"
#include "Valor.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <exception>

int TAtualizarAcordo::FormulaAtual()
{
    // The aggregate gives null when no formula qualifies, and toInt turns that into 0, the answer
    // for none.
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select min(f.CODIGO) from UVE_FORMULAS_DE_CALCULO f where f.MODULO = 'KOLT' "
                                        "and f.TIPO = :TIPO and exists (select 1 from UVE_FORMULA l where l.CODIGO = f.CODIGO)"),
                         {{QStringLiteral("TIPO"), TipoFormula}})
        .toInt();
}

void TAtualizarAcordo::ConferirSaidas(const TFormulaRec &formula)
{
    // An empty answer means that no obligatory output is missing from the formula's lines.
    const QString faltando = RegrasProcessamento::ParametroFaltando(TipoFormula, formula.Lista_Re);
    if (!faltando.isEmpty())
        throw EKoltErro(RegrasProcessamento::MensagemParametroObrigatorio(faltando));
}

TAtualizarAcordo::TAtualizarAcordo(TFormulaRec &formula, IControleProgresso *progresso, TAvaliacao avaliacao)
    : FFormula(formula)
    , FProgresso(progresso)
    , FAvaliacao(std::move(avaliacao))
{
    // The instalments of the agreement carnês whose key debt has the
    // inscription: each carnê once. The instalments are joined last (an
    // outer join keeps that order on Firebird, which otherwise may read
    // every instalment of the base for each inscription); a carnê without
    // instalments gives a row of nulls, passed over.
    FParcelas = std::make_unique<TConsulta>(AliasPadrao);
    // The columns are read by position in ProcessarInscricao (6 is the carnê, 0 the instalment, 7
    // and 8 the two statuses), so a change in this list must be made there too. Ordering by carnê
    // first is what lets the reader group the rows in one pass.
    FParcelas->Preparar(QStringLiteral(
        "select p.REFERENCIAL, p.PARCELA, p.VENCIMENTO, p.VALOR, p.VL_ORIGINAL, c.TIPO_CARNE, c.REFERENCIAL, "
        "p.STATUS, c.STATUS "
        "from KOLT_LDIVIDA ld join KOLT_CARNES c on (c.REFERENCIAL = ld.D012) "
        "left join KOLT_PARCELAS p on (p.REFERENCIAL_CARNE = c.REFERENCIAL) "
        "where ld.D019 = :D019 and c.REFERENCIAL_DADOS = ld.D000 order by c.REFERENCIAL, p.PARCELA, p.REFERENCIAL"));
    // The instalments of one carnê as they stand, held until the unit ends.
    FTravaParcelas = std::make_unique<TConsulta>(AliasPadrao);
    // The connection's dialect supplies the row lock clause, which has to stay at the end of the
    // text. The status is column 5 here, not 7 as in the query above.
    FTravaParcelas->Preparar(QStringLiteral("select REFERENCIAL, PARCELA, VENCIMENTO, VALOR, VL_ORIGINAL, STATUS "
                                            "from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE")
                             + TDialeto::DaConexao(FTravaParcelas->Conexao()).TravaLinha());
    // The value before the first recomputation is kept once.
    FValor = std::make_unique<TConsulta>(AliasPadrao);
    // With VALOR 100 and VL_ORIGINAL null, writing 120 leaves 100 in VL_ORIGINAL and 120 in VALOR;
    // a later 130 changes VALOR alone. A stored 0 counts as not yet kept.
    FValor->Preparar(QStringLiteral(
        "update KOLT_PARCELAS set VL_ORIGINAL = case when coalesce(VL_ORIGINAL, 0) = 0 then VALOR else VL_ORIGINAL end, "
        "VALOR = :VALOR where REFERENCIAL = :REFERENCIAL"));
}

// Defined here because the header only declares TConsulta, and unique_ptr needs the complete type
// to delete it.
TAtualizarAcordo::~TAtualizarAcordo() = default;

int TAtualizarAcordo::Processar(const QStringList &inscricoes)
{
    QStringList unicas;
    // Only neighbours are compared: A, A, B, A gives A, B, A. The caller's order must keep equal
    // inscriptions together for each to run once.
    for (const QString &inscricao : inscricoes)
        if (unicas.isEmpty() || unicas.last() != inscricao)
            unicas.append(inscricao);
    // Set once, from the server's day, so the whole run computes with the same date even if it
    // passes midnight.
    FFormula.Parser->SetVar(QStringLiteral("I_Hoje"), TValor::Data(DataParaNumero(ServerToday())));
    FRecusas.clear();

    TExecucaoLote lote(AliasPadrao, FProgresso);
    lote.ConfirmarACada(FPorConfirmacao);
    FLote = &lote;
    // Clears FLote on every way out, exceptions included. It is declared after lote and so
    // destroyed before it, which keeps FLote from pointing to a batch that is gone.
    struct TFimLote {
        TExecucaoLote *&Lote;
        ~TFimLote() { Lote = nullptr; }
    } fimLote{FLote};
    // An error (a formula's, the database's) ends the run there, its
    // inscription undone and those before kept, and reaches the caller; an
    // inscription another station changed meanwhile is only refused, and
    // the run goes on.
    std::exception_ptr falha;
    const TResultadoLote fim = lote.Executar(
        int(unicas.size()), QStringLiteral("Processando Fórmula"),
        [&](int i) { return QStringLiteral("Inscrição: ") + unicas.at(i); },
        [&](int i) {
            try {
                ProcessarInscricao(unicas.at(i));
            } catch (const EAbortado &) {
                // A stop passes through without filling falha, so it is not raised as an error
                // after the batch.
                throw;
            } catch (const EBancoDados &erro) {
                // A lost connection goes to the batch as it is; turned into EAbortado it would
                // look like an ordinary stop.
                if (erro.Tipo() == EBancoDados::TTipo::ConexaoPerdida)
                    throw;
                // The original exception is kept and EAbortado is thrown in its place to stop the
                // batch. Processar raises the original afterwards, with its own type and data.
                falha = std::current_exception();
                throw EAbortado(erro.Mensagem());
            } catch (const EKoltErro &erro) {
                falha = std::current_exception();
                throw EAbortado(erro.Mensagem());
            }
        });
    // On this way out Recusas() stays empty: the list was cleared at the start and is copied from
    // the batch only when no error was kept.
    if (falha)
        std::rethrow_exception(falha);
    FRecusas = lote.Recusas();
    return fim.Concluidos;
}

namespace atualizaracordo {

// An instalment or a carnê as the run read it.
struct TParcelaLida {
    int Referencial = 0, Numero = 0;
    QDateTime Vencimento;
    double Valor = 0, Original = 0;
    int Status = 0;
};

// Status is the carnê's own, compared again under lock before writing. Parcelas stays empty for a
// carnê without instalments.
struct TCarneLido {
    int Referencial = 0, TipoCarne = 0, Status = 0;
    QList<TParcelaLida> Parcelas;
};

// The arguments after the query are column positions, so both instalment queries fill the same
// structure. Null numbers become 0 and a null date an invalid QDateTime, on both sides of the
// later comparison, so a null that stays null is no change.
TParcelaLida LerParcela(const TConsulta &consulta, int referencial, int numero, int vencimento, int valor, int original,
                        int status)
{
    return {InteiroOuZero(consulta.Valor(referencial)), InteiroOuZero(consulta.Valor(numero)),
            consulta.Valor(vencimento).toDateTime(), NumeroOuZero(consulta.Valor(valor)),
            NumeroOuZero(consulta.Valor(original)), InteiroOuZero(consulta.Valor(status))};
}

// A status outside the table is shown as its number, so an unexpected code still appears in the
// refusal text.
QString TextoStatus(const TTabelaConstante &tabela, int status)
{
    return status >= 0 && status < tabela.Count() ? tabela.Texto(status) : QString::number(status);
}

QString NomeParcela(int numero)
{
    return numero == 0 ? QStringLiteral("única") : QString::number(numero);
}

// What another station changed in the instalments of a carnê since the
// run read them; empty when they stand as read.
QString Diferencas(const QList<TParcelaLida> &lidas, const QList<TParcelaLida> &agora)
{
    // Matched by key, because the locking query has no order of its own.
    QHash<int, TParcelaLida> porReferencial;
    for (const TParcelaLida &parcela : agora)
        porReferencial.insert(parcela.Referencial, parcela);
    // Equal sizes are not enough: with 1 and 2 read and 1 and 3 there now, the sizes agree and the
    // failed search for 2 below reports the exchange.
    if (porReferencial.size() != lidas.size())
        return QStringLiteral("parcelas incluídas ou excluídas");
    QStringList mudancas;
    for (const TParcelaLida &lida : lidas) {
        const auto atual = porReferencial.constFind(lida.Referencial);
        if (atual == porReferencial.cend())
            return QStringLiteral("parcelas incluídas ou excluídas");
        const QString nome = NomeParcela(lida.Numero);
        if (atual->Status != lida.Status)
            mudancas.append(QStringLiteral("a situação da parcela %1 (%2 para %3)")
                                .arg(nome, TextoStatus(vt_Status_Parcela, lida.Status), TextoStatus(vt_Status_Parcela, atual->Status)));
        // Compared in cents, so a difference beyond the second decimal place does not refuse the
        // inscription.
        if (RoundDec(atual->Valor, 2) != RoundDec(lida.Valor, 2) || RoundDec(atual->Original, 2) != RoundDec(lida.Original, 2))
            mudancas.append(QStringLiteral("o valor da parcela %1").arg(nome));
        if (atual->Numero != lida.Numero || atual->Vencimento != lida.Vencimento)
            mudancas.append(QStringLiteral("o vencimento da parcela %1").arg(nome));
    }
    return mudancas.join(QStringLiteral(", "));
}

} // namespace atualizaracordo

void TAtualizarAcordo::ProcessarInscricao(const QString &inscricao)
{
    using namespace atualizaracordo;
    // Everything is held in memory before any evaluation, because the values as read are also what
    // the locked rows are compared with.
    QList<TCarneLido> carnes;
    FParcelas->Vincular(QStringLiteral("D019"), inscricao);
    FParcelas->Executar();
    while (FParcelas->Proximo()) {
        const int carne = InteiroOuZero(FParcelas->Valor(6));
        // A new carnê starts when the key changes. Rows (10, first), (10, second), (11, null) give
        // carnê 10 with two instalments and carnê 11 with none.
        if (carnes.isEmpty() || carnes.last().Referencial != carne)
            carnes.append({carne, InteiroOuZero(FParcelas->Valor(5)), InteiroOuZero(FParcelas->Valor(8)), {}});
        if (!FParcelas->Valor(0).isNull())
            carnes.last().Parcelas.append(LerParcela(*FParcelas, 0, 1, 2, 3, 4, 7));
    }

    // The open instalments are recomputed; paid and closed ones stay as
    // they are.
    struct TNovoValor {
        int Carne = 0, Parcela = 0;
        double Valor = 0;
    };
    QList<TNovoValor> novos;
    TMathParser &p = *FFormula.Parser;
    for (const TCarneLido &carne : std::as_const(carnes)) {
        for (const TParcelaLida &parcela : carne.Parcelas) {
            // Membership in vt_ParcDeve is what makes an instalment open here.
            if (!StatusNoConjunto(vt_ParcDeve, parcela.Status))
                continue;
            // Starts from the kept value when there is one: with VL_ORIGINAL 100 and VALOR 120 the
            // formula receives 100, so repeated runs do not compound.
            p.SetVar(QStringLiteral("I_Valor_Parcela"),
                     TValor::Numero(parcela.Original > 0 ? parcela.Original : parcela.Valor));
            p.SetVar(QStringLiteral("I_RefParcela"), TValor::Inteiro(parcela.Referencial));
            p.SetVar(QStringLiteral("I_NParcela"), TValor::Inteiro(parcela.Numero));
            p.SetVar(QStringLiteral("I_DVencimento"), TValor::Data(DataParaNumero(parcela.Vencimento.date())));
            p.SetVar(QStringLiteral("I_Tipo_Carne"), TValor::Inteiro(carne.TipoCarne));
            // The output is cleared before each evaluation; otherwise a formula that assigns
            // nothing would leave the previous instalment's result to be written here.
            p.SetVar(QStringLiteral("P_Valor_Parcela"), TValor::Numero(0));
            TErroExecucao erro;
            FAvaliacao(FFormula, erro);
            if (!erro.Vazio())
                throw EKoltErro(QStringLiteral("Erro na Linha '%1'\n%2").arg(erro.Linha, erro.Mensagem));
            // Cancelled while the clerk followed this instalment: its value
            // is not written and the inscription's unit is undone.
            if (FLote && FLote->ParadaSolicitada())
                throw EAbortado(QStringLiteral("Processamento cancelado."));
            const TValor saida = p.GetVar(QStringLiteral("P_Valor_Parcela"));
            // A null or empty output counts as 0, and that 0 is then written like any other
            // result.
            const double novo = RoundDec(saida.EhNulo() || saida.EhVazio() ? 0 : saida.ParaNumero(), 2);
            // An unchanged value is not queued: a stored 120.00 and a result of 120.004 are equal
            // in cents. A carnê with nothing queued is neither locked nor compared below.
            if (novo != RoundDec(parcela.Valor, 2))
                novos.append({carne.Referencial, parcela.Referencial, novo});
        }
    }

    // The carnês to write are held, with their instalments, and must stand
    // as they were read: one another station changed meanwhile (a payment,
    // another value) refuses the inscription before anything of it is
    // written.
    for (const TCarneLido &carne : std::as_const(carnes)) {
        const bool escrito = std::any_of(novos.cbegin(), novos.cend(),
                                         [&](const TNovoValor &novo) { return novo.Carne == carne.Referencial; });
        if (!escrito)
            continue;
        // The carnê's row is locked before its instalments. No result means that the row no longer
        // exists.
        const auto guardado = TravarLinha(AliasPadrao, QStringLiteral("KOLT_CARNES"), {QStringLiteral("STATUS")},
                                          {{QStringLiteral("REFERENCIAL"), carne.Referencial}});
        QString mudanca;
        if (!guardado) {
            mudanca = QStringLiteral("excluído");
        } else if (InteiroOuZero(guardado->at(0)) != carne.Status) {
            mudanca = QStringLiteral("a situação do carnê (%1 para %2)")
                          .arg(TextoStatus(vt_Status_Carne, carne.Status), TextoStatus(vt_Status_Carne, InteiroOuZero(guardado->at(0))));
        } else {
            QList<TParcelaLida> agora;
            FTravaParcelas->Vincular(QStringLiteral("CARNE"), carne.Referencial);
            FTravaParcelas->Executar();
            while (FTravaParcelas->Proximo())
                agora.append(LerParcela(*FTravaParcelas, 0, 1, 2, 3, 4, 5));
            mudanca = Diferencas(carne.Parcelas, agora);
        }
        if (mudanca.isEmpty())
            continue;
        const QString motivo = QStringLiteral("O carnê %1 foi alterado por outra estação durante a atualização (%2): "
                                              "a inscrição %3 não foi atualizada.")
                                   .arg(carne.Referencial)
                                   .arg(mudanca, inscricao);
        // This loop ends for all carnês before the first update below, so leaving here has written
        // nothing of the inscription, even when earlier carnês passed the comparison.
        FLote->RecusarAntesDeEscrever(motivo);
        return;
    }

    // Reached only when each carnê to be written stands as read; the keys queued belong to
    // instalments just locked.
    for (const TNovoValor &novo : std::as_const(novos)) {
        FValor->Vincular(QStringLiteral("VALOR"), novo.Valor);
        FValor->Vincular(QStringLiteral("REFERENCIAL"), novo.Parcela);
        FValor->ExecutarUmaLinha();
    }
}
