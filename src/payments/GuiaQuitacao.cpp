/*
 * Prints payment guides and records that they were printed. ImprimirGuiaQuitaPDF and
 * ImprimirGuiaQuitaLote take the same path: AbrirDadosGuia loads the guide and its details, the
 * layout receives both through Lista, and RegistrarImpressaoGuia runs only after the output
 * succeeded. That function is where a guide's status changes, under a row lock and in its own
 * transaction. The remaining functions are small lookups that change nothing.
 */
#include "GuiaQuitacao.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "F_Imprime_Rel_Gerado.h"
#include "RelToPDF.h"

#include <QFileInfo>
#include <QStringList>

namespace {

constexpr int guiaquitacao_Nova = 1;
constexpr int guiaquitacao_Impressa = 2;
constexpr int guiaquitacao_Suspensa = 12;

// The SQL must contain the parameter :GUIA, which receives refLote. The data set comes back open
// and belongs to the caller.
std::unique_ptr<TConjuntoDados> guiaquitacao_Abrir(const QString &nome, const QString &sql, int refLote)
{
    auto dados = std::make_unique<TConjuntoDados>(nome);
    dados->DefinirConexao(AliasPadrao);
    dados->DefinirSQL(sql);
    dados->DefinirParametro(QStringLiteral("GUIA"), refLote);
    dados->Abrir();
    return dados;
}

// Opens no transaction of its own: RegistrarImpressaoGuia calls it inside the unit of work that
// holds the lock.
void guiaquitacao_MudarStatus(int refLote, int novo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("update ZEQ_LOTE_PARCELAS set STATUS = :STATUS where REFERENCIAL = :GUIA"));
    consulta.Vincular(QStringLiteral("STATUS"), novo);
    consulta.Vincular(QStringLiteral("GUIA"), refLote);
    consulta.Executar();
}

// Gives the first column of the first row, trimmed; no row and a null both come out as an empty
// text. The SQL must name its parameter :CHAVE.
QString guiaquitacao_Texto(const QString &sql, int chave)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("CHAVE"), chave);
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toString().trimmed() : QString();
}

} // namespace

// The pointers stay owned by the TDadosGuia, so the list is good only while that object lives.
QList<TConjuntoDados *> TDadosGuia::Lista() const
{
    return {Dados.get(), Detalhes.get()};
}

int TDadosGuia::Status() const
{
    return Dados->Valor(QStringLiteral("STATUS")).toInt();
}

TDadosGuia AbrirDadosGuia(int refLote)
{
    TDadosGuia guia;
    guia.Dados = guiaquitacao_Abrir(QStringLiteral("TB_Dados"),
                                    QStringLiteral("select * from ZEQ_LOTE_PARCELAS where REFERENCIAL = :GUIA"), refLote);
    // Checked before the details are read, so an unknown guide raises an error, while a guide
    // without details opens normally.
    if (guia.Dados->Quantidade() == 0)
        throw EKoltErro(QStringLiteral("A Guia de Quitação %1 não foi encontrada.").arg(refLote));
    guia.Detalhes = guiaquitacao_Abrir(
        QStringLiteral("TB_Detalhes"),
        QStringLiteral("select * from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = :GUIA order by REFERENCIAL"), refLote);
    return guia;
}

void RegistrarImpressaoGuia(int refLote, TImpressaoGuia forma, bool segundaVia, const QList<int> &refs)
{
    TTransacao unidade(AliasPadrao);
    // The lock is held until the unit ends. If two prints of a new guide arrive together, the
    // second waits, reads status 2 and records nothing.
    const auto guia = TravarLinha(AliasPadrao, QStringLiteral("ZEQ_LOTE_PARCELAS"), {QStringLiteral("STATUS")},
                                  {{QStringLiteral("REFERENCIAL"), refLote}});
    if (!guia)
        throw EKoltErro(QStringLiteral("A Guia de Quitação %1 não foi encontrada.").arg(refLote));
    const int status = guia->at(0).toInt();
    // A guide already printed, for instance, ends here: nothing was changed, and the confirmation
    // just closes the unit and frees the row.
    if (status != guiaquitacao_Nova && status != guiaquitacao_Suspensa) {
        unidade.Confirmar();
        return;
    }
    guiaquitacao_MudarStatus(refLote, guiaquitacao_Impressa);
    QString texto = QStringLiteral("Imprimiu a Guia de Quitação. Referencial da Guia: %1").arg(refLote);
    if (forma == TImpressaoGuia::Escolhida) {
        const QString via = segundaVia ? QStringLiteral(" 2ª via ") : QStringLiteral(" 1ª via ");
        const QString referencial =
            status == guiaquitacao_Nova ? QStringLiteral(" Referencial da Quia:") : QStringLiteral(" Referencial da Guia:");
        texto = QStringLiteral("Imprimiu a Guia de Quitação ") + via + referencial + QString::number(refLote);
        // status is the value read before the update above, so it still tells a suspended guide
        // from a new one. The guides in refs are touched only on this path: chosen by the clerk
        // and previously suspended.
        if (status == guiaquitacao_Suspensa) {
            for (int outra : refs)
                guiaquitacao_MudarStatus(outra, guiaquitacao_Suspensa);
        }
    }
    // Written before the confirmation, so the new status is confirmed only once the audit call has
    // returned without an error.
    AuditarNoPrograma(texto);
    unidade.Confirmar();
}

// "12, ,15" gives 12 and 15: the blank part is dropped after trimming. "12x", or a number too
// large for an int, raises the error. Order and repeated numbers are kept.
QList<int> GuiasDaLista(const QString &refs)
{
    QList<int> guias;
    for (const QString &parte : refs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString numero = parte.trimmed();
        if (numero.isEmpty())
            continue;
        bool ok = false;
        const int guia = numero.toInt(&ok);
        if (!ok)
            throw EErroConversao(QStringLiteral("\"%1\" não é o número de uma Guia de Quitação.").arg(numero));
        guias.append(guia);
    }
    return guias;
}

// The path wins when both a path and a stream are given. With neither, nothing is rendered and the
// call ends in the error below.
void ImprimirGuiaQuitaPDF(int AIDLote, int AIDLayout, const QString &ACaminho, QByteArray *AStream)
{
    TDadosGuia guia = AbrirDadosGuia(AIDLote);
    bool gerado = false;
    if (!ACaminho.isEmpty()) {
        RelToPDF(AIDLayout, guia.Lista(), ACaminho);
        // Success is judged by the result, a file that exists and is not empty, since RelToPDF's
        // call is not tested for an answer.
        const QFileInfo arquivo(ACaminho);
        gerado = arquivo.isFile() && arquivo.size() > 0;
    } else if (AStream) {
        AStream->clear();
        RelToPDF(AIDLayout, guia.Lista(), *AStream);
        gerado = !AStream->isEmpty();
    }
    if (!gerado)
        throw EKoltErro(QStringLiteral("O PDF da Guia de Quitação %1 não foi gerado.").arg(AIDLote));
    RegistrarImpressaoGuia(AIDLote, TImpressaoGuia::Direta, false, {});
}

// When the print does not go out it returns false before the registration, so the guide keeps its
// status.
bool ImprimirGuiaQuitaLote(int RefLote, int idLayOut, int idImpressora)
{
    TDadosGuia guia = AbrirDadosGuia(RefLote);
    if (!ImprimeRel(idLayOut, guia.Lista(), mdImprimir, 0, idImpressora, 1, QString(), 0, 2))
        return false;
    RegistrarImpressaoGuia(RefLote, TImpressaoGuia::Direta, false, {});
    return true;
}

// Among the numbers of module 'ZEQ', REF_PARCELA holds a guide's reference, which is what the join
// relies on.
QString RetornaModuloGuia(int Zeq_Numero)
{
    return guiaquitacao_Texto(QStringLiteral("select G.MODULO from ZEQ_NUMERO N "
                                             "join ZEQ_LOTE_PARCELAS G on G.REFERENCIAL = N.REF_PARCELA "
                                             "where N.NUMERO = :CHAVE and N.MODULO = 'ZEQ'"),
                              Zeq_Numero);
}

QString RetornaModuloRefGuia(int Ref_Guia)
{
    return guiaquitacao_Texto(QStringLiteral("select MODULO from ZEQ_LOTE_PARCELAS where REFERENCIAL = :CHAVE"), Ref_Guia);
}

// A detail's REF_ORIGEM is returned once per detail, so an origin present in two details appears
// twice.
QList<int> RetornaParcelasGuia(int Ref_Guia)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select REF_ORIGEM from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = :GUIA order by REFERENCIAL"));
    consulta.Vincular(QStringLiteral("GUIA"), Ref_Guia);
    consulta.Executar();
    QList<int> origens;
    while (consulta.Proximo())
        origens.append(consulta.Valor(0).toInt());
    return origens;
}
