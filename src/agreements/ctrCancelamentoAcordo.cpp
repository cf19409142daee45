/*
 * Drives the cancellation of an agreement through a sequence of screens, and supplies the
 * statement and the cancellation itself. CarregarTelas loops over the stages: each screen method
 * stores the answer in FResultado and picks the next stage in FEtapa, and 0 ends the loop.
 * FSelecao and FInscricao carry the user's choice from the selection screen to the statement
 * screen. Demonstrativo and CancelarAcordo use none of that state and work from the agreement
 * number alone.
 */
#include "ctrCancelamentoAcordo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CancelaAcordoProcesso.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "ObjAcordo.h"

#include <QMetaType>

namespace {

const QString ctrcanc_Atencao = QStringLiteral("Atenção!!!");

// ctrcanc_Inscricao has no case in the loop of CarregarTelas and falls to its default branch.
enum ctrcanc_Etapa { ctrcanc_Inicial = 1, ctrcanc_Selecao = 2, ctrcanc_Demonstrativo = 3, ctrcanc_Inscricao = 4 };

QString ctrcanc_Data(const QDateTime &data, const QString &formato)
{
    // A date up to and including 30/12/1899 counts as no date and gives an empty text; 31/12/1899
    // is already formatted.
    return data.isValid() && data.date() > QDate(1899, 12, 30) ? data.toString(formato) : QString();
}

} // namespace

TctrCancelamentoAcordo::TctrCancelamentoAcordo(ITelasCancelamentoAcordo &telas)
    : FTelas(telas)
{
}

int TctrCancelamentoAcordo::NumeroAcordo(const QString &numero)
{
    // toInt also reports failure for blank text and for numbers beyond the int range. " 12 " gives
    // 12, while "0", "-3" and "12a" throw.
    bool ok = false;
    const int valor = numero.trimmed().toInt(&ok);
    if (!ok || valor <= 0)
        throw EErroConversao(QStringLiteral("'%1' não é um número de acordo válido.").arg(numero.trimmed()));
    return valor;
}

bool TctrCancelamentoAcordo::ExisteAcordoNum(const QString &numero)
{
    // A malformed number throws EErroConversao before the query runs; a null answer means that no
    // carnê has the number.
    return !ValorUnicoSQL(AliasPadrao, QStringLiteral("select REFERENCIAL from KOLT_CARNES where REFERENCIAL = :ACORDO"),
                          {{QStringLiteral("ACORDO"), NumeroAcordo(numero)}})
                .isNull();
}

int TctrCancelamentoAcordo::ExisteInscricaoNum(const QString &inscricao)
{
    // The screen takes more digits than the column holds: the comparison
    // is made at the screen's width, so a longer number finds nothing.
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(D000) as TOTAL from KOLT_LDIVIDA where D019 = cast(:INSC as varchar(26))"),
                         {{QStringLiteral("INSC"), inscricao}})
        .toInt();
}

// Option 0 reads the text as an agreement number, any other option as an inscription. Blank text
// is refused first, since NumeroAcordo would otherwise raise a conversion error instead of this
// message.
void TctrCancelamentoAcordo::ConferirSelecao(int opcao, const QString &numero)
{
    if (numero.trimmed().isEmpty())
        throw ERecusa(ctrcanc_Atencao,
                      QStringLiteral("Você tem que informar um númedo de acordo ou uma inscrição para prosseguir."));
    if (opcao == 0 && !ExisteAcordoNum(numero))
        throw ERecusa(ctrcanc_Atencao, QStringLiteral("Número de Acordo não encontrado, tente novamente."));
    if (opcao != 0 && ExisteInscricaoNum(numero) <= 0)
        throw ERecusa(ctrcanc_Atencao, QStringLiteral("Número de Inscrição não encontrado, tente novamente."));
}

QString TctrCancelamentoAcordo::CarregarTelas()
{
    // State left by an earlier call is dropped, so each call starts at the first screen with
    // nothing typed.
    FEtapa = ctrcanc_Inicial;
    FDesfecho.clear();
    FInscricao.clear();
    FResultado = 0;
    FSelecao = 0;
    // The body has to run once before the test, because FResultado starts at 0, the value that
    // ends the loop. Going back is -1 and keeps it running. Exceptions from a screen method are
    // not caught here and leave the loop.
    do {
        switch (FEtapa) {
        case ctrcanc_Inicial: TelaInicial(); break;
        case ctrcanc_Selecao: TelaSelecaoAcordoInscricao(); break;
        case ctrcanc_Demonstrativo: TelaDemostrativoAcordo(); break;
        default:
            // The registration path has no screen of its own.
            Encerrar(MetodoNaoImplementado);
            break;
        }
    } while (FResultado != 0);
    return FDesfecho;
}

void TctrCancelamentoAcordo::Encerrar(const QString &texto)
{
    // The text becomes the return value of CarregarTelas, and the 0 replaces the screen's own
    // answer, which would keep the loop going.
    FDesfecho = texto;
    FResultado = 0;
}

void TctrCancelamentoAcordo::TelaInicial()
{
    QString retorno;
    // 0 beeps and ends the loop; a value other than 0 and 1 beeps and shows this screen again, as
    // the stage is unchanged.
    FResultado = FTelas.Tela01(retorno);
    // Both options lead to the same screen.
    if (FResultado == 1)
        FEtapa = ctrcanc_Selecao;
    else
        FTelas.Bipe();
}

void TctrCancelamentoAcordo::TelaSelecaoAcordoInscricao()
{
    // The screen edits a copy, so closing it or going back leaves the last accepted text in
    // FInscricao, which is offered again on the next visit.
    QString numero = FInscricao;
    FResultado = FTelas.Tela02(FSelecao, numero);
    if (FResultado == -1) {
        FEtapa = ctrcanc_Inicial;
        return;
    }
    if (FResultado == 0) {
        FTelas.Bipe();
        return;
    }
    FInscricao = numero;
    // Throws on a refusal, so the stage below changes only for a selection that was found.
    ConferirSelecao(FSelecao, FInscricao);
    FEtapa = FSelecao == 0 ? ctrcanc_Demonstrativo : ctrcanc_Inscricao;
}

void TctrCancelamentoAcordo::TelaDemostrativoAcordo()
{
    QString desfecho;
    // The text already passed ConferirSelecao as an agreement number, so this second conversion
    // gives the same valid number.
    FResultado = FTelas.Tela03(NumeroAcordo(FInscricao), desfecho);
    if (FResultado == -1) {
        FEtapa = ctrcanc_Selecao;
        return;
    }
    if (FResultado == 0) {
        FTelas.Bipe();
        return;
    }
    // Answers other than -1 and 0 finish the run, with NadaAlterado standing in when the screen
    // gave no text.
    Encerrar(desfecho.isEmpty() ? NadaAlterado : desfecho);
}

TDemonstrativoAcordo TctrCancelamentoAcordo::Demonstrativo(int acordo)
{
    TobjAcordo objeto(acordo);
    TDemonstrativoAcordo d;
    const TvoAcordo &campos = objeto.Campos();
    TobjAcordoCamposVinculados &vinculados = objeto.CamposVinculados();
    d.Aviso = campos.Aviso();
    d.CriadoEm = ctrcanc_Data(campos.Data_Criacao(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // The carnê has two responsible persons: GetResponsavel fills CriadoPor, and
    // GetResponsavel_Carne fills Responsavel below.
    d.CriadoPor = vinculados.GetResponsavel();
    d.Devedor = vinculados.GetDevedor();
    d.Responsavel = vinculados.GetResponsavel_Carne();
    d.TipoCarne = vinculados.GetTipo();
    d.TipoAcordo = vinculados.GetTipo_Carne();
    d.Situacao = objeto.GetDescricaoStatusAcordo();
    d.Status = vinculados.aSTATUS();
    // Both ends are included: 2 and 5 can be cancelled, 1 and 6 cannot.
    d.PodeCancelar = d.Status >= 2 && d.Status <= 5;

    // Held by a shared pointer, so the rows stay alive with the returned statement after this
    // method's locals are gone.
    d.Parcelas = std::make_shared<TConjuntoDados>(QStringLiteral("cdsParcelas"));
    TConjuntoDados &p = *d.Parcelas;
    p.AdicionarCampo(NovoCampo(QStringLiteral("Parcela"), QMetaType::Int, QStringLiteral("Parcela")));
    p.AdicionarCampo(NovoCampo(QStringLiteral("Referencial"), QMetaType::Int, QStringLiteral("Referencial")));
    p.AdicionarCampo(NovoCampo(QStringLiteral("Referencial_Carne"), QMetaType::Int, QStringLiteral("Referencial_Carne"), false));
    p.AdicionarCampo(NovoCampo(QStringLiteral("Vencimento"), QMetaType::QDate, QStringLiteral("Vencimento")));
    TCampo valor = NovoCampo(QStringLiteral("Valor"), QMetaType::Double, QStringLiteral("Valor"));
    valor.FormatoExibicao = QStringLiteral(",0.00");
    p.AdicionarCampo(valor);
    p.AdicionarCampo(NovoCampo(QStringLiteral("Data_Pagto"), QMetaType::QDate, QStringLiteral("Data do Pagamento")));
    TCampo pago = NovoCampo(QStringLiteral("VLR_Pago"), QMetaType::Double, QStringLiteral("Valor Pago"));
    pago.FormatoExibicao = QStringLiteral(",0.00");
    p.AdicionarCampo(pago);
    p.AdicionarCampo(NovoCampo(QStringLiteral("StatusDescricao"), QMetaType::QString, QStringLiteral("Situação"), true, 25));
    p.AdicionarCampo(NovoCampo(QStringLiteral("Data_Contabil"), QMetaType::QDate, QStringLiteral("Data_Contabil"), false));
    p.AdicionarCampo(NovoCampo(QStringLiteral("Status"), QMetaType::QString, QStringLiteral("Status"), false, 2));
    // The fields are all declared by now; the rows below are written to them by name.
    p.CriarDados();
    const TKoltListaParcelas &lista = objeto.GetListaParcelas();
    for (int i = 0; i < lista.Count(); ++i) {
        const TvoParcela &parcela = lista.Items(i).Campos();
        const auto data = [](const QDateTime &momento) {
            // The same limit as ctrcanc_Data, but a missing date becomes a null value instead of
            // an empty text, and the time is dropped.
            return momento.isValid() && momento.date() > QDate(1899, 12, 30) ? QVariant(momento.date()) : QVariant();
        };
        p.Adicionar();
        p.DefinirValor(QStringLiteral("Parcela"), parcela.Parcela());
        p.DefinirValor(QStringLiteral("Referencial"), parcela.Referencial());
        p.DefinirValor(QStringLiteral("Referencial_Carne"), parcela.Referencial_Carne());
        p.DefinirValor(QStringLiteral("Vencimento"), data(parcela.Vencimento()));
        p.DefinirValor(QStringLiteral("Valor"), parcela.Valor());
        p.DefinirValor(QStringLiteral("Data_Pagto"), data(parcela.Data_Pagto()));
        p.DefinirValor(QStringLiteral("VLR_Pago"), parcela.VLR_Pago());
        // Cut to the 25 characters declared for the field above.
        p.DefinirValor(QStringLiteral("StatusDescricao"), lista.Items(i).GetDescricaoStatusParcela().left(25));
        p.DefinirValor(QStringLiteral("Data_Contabil"), data(parcela.Data_Contabil()));
        p.DefinirValor(QStringLiteral("Status"), QString::number(parcela.Status()));
        p.Gravar();
    }
    d.TotalParcelas = lista.Count();
    // Adding rows moved the cursor, so it is put back on the first instalment for whoever shows
    // the list.
    p.Primeiro();
    return d;
}

QString TctrCancelamentoAcordo::CancelarAcordo(int acordo)
{
    // Obtained before the transaction opens, so none is held while the process is being chosen,
    // and an exception here leaves nothing begun.
    const TInfoOcorrencia processo = PedirProcessoCancelamento(
        TituloCancelamento, QStringLiteral("É necessário definir um processo para cancelar acordos!"));
    TTransacao transacao(AliasPadrao);
    CancelarAcordoComProcesso(acordo, QString(), true, -1, processo);
    // An error in the cancellation skips this line, so neither the confirmation nor the success
    // text is reached.
    transacao.Confirmar();
    return QStringLiteral("Acordo %1 cancelado com sucesso!").arg(acordo);
}
