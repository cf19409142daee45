#include "Auditoria.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "DM_Geral.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "LoteSQL.h"

namespace {

const QString aud_Gerador = QStringLiteral("uve_auditoria_g01");

// The longest text an audit line keeps.
constexpr int aud_TamanhoOcorrencia = 200;
constexpr int aud_TamanhoChave = 40;
constexpr int aud_TamanhoComputador = 64;

// %1: the server's clock (SQLData); %2: the line's reference, a bound
// value or the generator's next value drawn by the insert itself.
const QString aud_SQLInserirLinha = QStringLiteral(
    "INSERT INTO uve_auditoria"
    " (modulo, codigo_usuario, chave_do_acesso, nome_computador,"
    "  data_ocorrencia, ocorrencia, referencial)"
    " VALUES (:Modulo, :Codigo_Usuario, :Acesso, :NomeComputador,"
    "  %1, :Ocorrencia, %2)");
const QString aud_ReferencialVinculado = QStringLiteral(":Referencial");
const QString aud_ReferencialDoGerador = QStringLiteral("$$gen_id(%1, 1)$$").arg(aud_Gerador);

bool aud_MudaAlgumCampo(const TAuditarCampos &campos)
{
    for (const TAuditarCampo &campo : campos) {
        if (campo.ValorAntigo != campo.ValorNovo)
            return true;
    }
    return false;
}

const QString aud_SQLInserirCampo = QStringLiteral(
    "INSERT INTO UVE_Auditoria_Campos"
    " (Id_Auditoria, Tabela, Campo, Valor_Antigo, Valor_Novo)"
    " VALUES (:Id_Auditoria, :Tabela, :Campo, :Valor_Antigo, :Valor_Novo)");

// Batches in which the lines join the caller's unit without a savepoint.
int aud_SemPontoSalvamento = 0;

// How a line joins a unit already open: inside such a batch, without a
// savepoint of its own.
TTransacao::TAninhamento aud_Aninhamento()
{
    return aud_SemPontoSalvamento > 0 ? TTransacao::TAninhamento::SemPontoSalvamento
                                      : TTransacao::TAninhamento::PontoSalvamento;
}

} // namespace

namespace {

// The values of a line but its reference, on a TConsulta or a TLoteSQL.
template <class TSentenca>
void aud_VincularLinha(TSentenca &sentenca, const QString &chave, const QString &texto)
{
    sentenca.Vincular(QStringLiteral("Modulo"), Info.Modulo);
    sentenca.Vincular(QStringLiteral("Codigo_Usuario"), Info.Codigo_Usuario);
    // An empty key is stored as an empty text, not as null.
    sentenca.Vincular(QStringLiteral("Acesso"), chave.isNull() ? QStringLiteral("") : chave.left(aud_TamanhoChave));
    sentenca.Vincular(QStringLiteral("NomeComputador"), Info.NomeComputador.left(aud_TamanhoComputador));
    sentenca.Vincular(QStringLiteral("Ocorrencia"), texto.left(aud_TamanhoOcorrencia));
}

} // namespace

TAuditoriaSemPontoSalvamento::TAuditoriaSemPontoSalvamento()
{
    ++aud_SemPontoSalvamento;
}

TAuditoriaSemPontoSalvamento::~TAuditoriaSemPontoSalvamento()
{
    --aud_SemPontoSalvamento;
}

TAuditoria::TAuditoria(QObject *dono)
    : QObject(dono)
{
}

void TAuditoria::Auditar(const QString &texto, const TAuditarCampos &campos)
{
    AuditarAcesso(QString(), texto, campos);
}

void TAuditoria::AuditarAcesso(const QString &chave, const QString &texto, const TAuditarCampos &campos)
{
    if (!FAtivo)
        return;
    // Joins the caller's transaction when one is open; then the caller
    // commits or rolls back the line with its own changes.
    TTransacao transacao(AliasPadrao, aud_Aninhamento());
    if (aud_MudaAlgumCampo(campos)) {
        const qint64 referencial = Sequencia(aud_Gerador);
        InserirLinha(chave, texto, referencial);
        InserirCampos(referencial, campos);
    } else {
        // No field rows to tie to the line: the insert draws its own
        // reference, one statement instead of two.
        InserirLinha(chave, texto, -1);
    }
    transacao.Confirmar();
}

void TAuditoria::AuditarVarios(const QString &chave, const QStringList &textos)
{
    if (!FAtivo || textos.isEmpty())
        return;
    TTransacao transacao(AliasPadrao, aud_Aninhamento());
    // The generator gives the last of the references it moved over.
    const qint64 primeiro = getGeneratorValor(aud_Gerador, int(textos.size())) - textos.size() + 1;
    // The lines go together, without waiting for each answer where the
    // server can.
    TLoteSQL lote(AliasPadrao, aud_SQLInserirLinha.arg(SQLData, aud_ReferencialVinculado));
    for (int i = 0; i < textos.size(); ++i) {
        aud_VincularLinha(lote, chave, textos[i]);
        lote.Vincular(QStringLiteral("Referencial"), primeiro + i);
        lote.AdicionarLinha();
    }
    lote.Executar();
    transacao.Confirmar();
}

qint64 TAuditoria::Sequencia(const QString &gerador)
{
    return getGeneratorValor(gerador.toLower(), 1);
}


// A negative reference: the insert draws it from the generator.
void TAuditoria::InserirLinha(const QString &chave, const QString &texto, qint64 referencial)
{
    const bool doGerador = referencial < 0;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(aud_SQLInserirLinha.arg(SQLData, doGerador ? aud_ReferencialDoGerador : aud_ReferencialVinculado));
    aud_VincularLinha(consulta, chave, texto);
    if (!doGerador)
        consulta.Vincular(QStringLiteral("Referencial"), referencial);
    consulta.Executar();
}

void TAuditoria::InserirCampos(qint64 referencial, const TAuditarCampos &campos)
{
    TLoteSQL lote(AliasPadrao, aud_SQLInserirCampo);
    for (const TAuditarCampo &campo : campos) {
        if (campo.ValorAntigo == campo.ValorNovo)
            continue;
        lote.Vincular(QStringLiteral("Id_Auditoria"), referencial);
        lote.Vincular(QStringLiteral("Tabela"), campo.Tabela);
        lote.Vincular(QStringLiteral("Campo"), campo.Campo);
        lote.Vincular(QStringLiteral("Valor_Antigo"), campo.ValorAntigo);
        lote.Vincular(QStringLiteral("Valor_Novo"), campo.ValorNovo);
        lote.AdicionarLinha();
    }
    lote.Executar();
}

void AuditarNoPrograma(const QString &texto)
{
    AuditarAcessoNoPrograma(QString(), texto);
}

void AuditarVariosNoPrograma(const QStringList &textos)
{
    if (DM_Geral != nullptr && DM_Geral->Auditor() != nullptr) {
        DM_Geral->Auditor()->AuditarVarios(QString(), textos);
        return;
    }
    TAuditoria auditor;
    auditor.AuditarVarios(QString(), textos);
}

void AuditarAcessoNoPrograma(const QString &chave, const QString &texto)
{
    if (DM_Geral != nullptr && DM_Geral->Auditor() != nullptr) {
        DM_Geral->Auditor()->AuditarAcesso(chave, texto);
        return;
    }
    TAuditoria auditor;
    auditor.AuditarAcesso(chave, texto);
}

#include "moc_Auditoria.cpp"
