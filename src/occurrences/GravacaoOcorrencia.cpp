/*
 * Writes what the clerk entered for an occurrence: the row, its attached files and the audit
 * lines. GravarOcorrencia checks the year, opens one transaction and takes one of three paths:
 * insert a new row, replace a system row by a manual one, or change the row in place. Each path
 * ends in Confirmar, and leaving earlier, by false or by an exception, leaves the transaction
 * unconfirmed. InsereOcorrenciaBanco stands apart and adds an entry to the table of occurrence
 * descriptions.
 */
#include "GravacaoOcorrencia.h"

#include "Acessos.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "DocumentosOcorrencia.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "Ocorrencia.h"

#include <QRegularExpression>

namespace {

// How the audit line names the origin, from the kind's last two letters.
QString gravacao_Palavras(const QString &tipo)
{
    // "KOCD" gives "CD" and so "do cadastro". The comparison is case-sensitive: "kocd" ends in "do
    // registro", as does any kind not tested here.
    const QString sufixo = tipo.mid(2, 2);
    if (sufixo == QStringLiteral("PA"))
        return QStringLiteral("da parcela");
    if (sufixo == QStringLiteral("CA"))
        return QStringLiteral("do carnê");
    if (sufixo == QStringLiteral("CD"))
        return QStringLiteral("do cadastro");
    if (sufixo == QStringLiteral("PR"))
        return QStringLiteral("do processo de execução");
    return QStringLiteral("do registro");
}

constexpr int gravacao_PrimeiroAno = 1900;

} // namespace

QString RecusaAnoProcesso(const QString &ano, int anoAtual)
{
    if (ano.isEmpty())
        return QString();
    // With anoAtual 2024 the last year accepted is 2025, and 2026 is refused.
    const int ultimo = anoAtual + 1;
    const QString recusa = QStringLiteral("Ano do processo inválido: \"%1\". Informe o ano com quatro dígitos, de %2 a %3.")
                               .arg(ano)
                               .arg(gravacao_PrimeiroAno)
                               .arg(ultimo);
    // Being static, the expression is built once and reused by later calls.
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    if (!quatroDigitos.match(ano).hasMatch())
        return recusa;
    // The pattern has already excluded letters, signs and other lengths, so the conversion cannot
    // fail. "0999" passes the pattern, becomes 999 and is refused by the lower limit.
    const int numero = ano.toInt();
    return numero < gravacao_PrimeiroAno || numero > ultimo ? recusa : QString();
}

int PegarIdPrincipal(int referencial)
{
    TOcorrencia ocorrencia;
    ocorrencia.Pesquisar(referencial);
    return ocorrencia.IdPrincipal;
}

// Opens no transaction of its own and relies on the one GravarOcorrencia holds. A file that cannot
// be read throws out of the loop, which also gives up the occurrence row written just before. An
// empty list does nothing.
void SalvaDoc(int referencial, const TAnexosOcorrencia &anexos, const QString &AuditoriaForm)
{
    TAuditoria auditor;
    for (const TAnexoOcorrencia &anexo : anexos) {
        auditor.Auditar(AuditoriaForm + QStringLiteral("Gravou o novo Documento Digitalizado ") + anexo.DsDocumento);
        qrySalvarDocumento(anexo.DsDocumento, LerArquivoAnexo(anexo.Diretorio), Info.Modulo,
                           QStringLiteral("UVE_OCORRENCIAS"), referencial, anexo.Extensao);
    }
}

bool GravarOcorrencia(int RefOrigem, int refOcorrencia, const QString &tipo, const QString &AuditoriaForm, bool Novo,
                      const TDadosOcorrencia &dados, int *NovaChave)
{
    // The year comes from the database server, so a wrong clock on the workstation does not change
    // what is accepted. The check stands before the transaction, so a refusal has nothing to undo.
    const QString recusaAno = RecusaAnoProcesso(dados.Ano, ServerNow().date().year());
    if (!recusaAno.isEmpty())
        throw ERecusa(QStringLiteral("Atenção!!!"), recusaAno);
    // "12" and "2024" are stored as "12/2024", the form SepararProcesso in the list takes apart
    // again. The slash is written even when a part is empty.
    const QString processo = dados.Numero + u'/' + dados.Ano;
    const QString palavras = gravacao_Palavras(tipo);
    TAuditoria auditor;
    TTransacao transacao(AliasPadrao);
    TOcorrencia ocorrencia;

    if (Novo) {
        if (!ocorrencia.Incluir(0, RefOrigem, 0, dados.IdTpOcorrencia, dados.IdOcorrencia, processo, dados.Data,
                                dados.Historico, tipo, true))
            return false;
        auditor.Auditar(AuditoriaForm + QStringLiteral("Gravou a nova Ocorrência de Processo ") + processo + u' '
                        + palavras);
        SalvaDoc(ocorrencia.Referencial, dados.Anexos, AuditoriaForm);
        transacao.Confirmar();
        // Set only after Confirmar, so the caller does not receive the key of a row that was not
        // kept.
        if (NovaChave != nullptr)
            *NovaChave = ocorrencia.Referencial;
        return true;
    }

    ocorrencia.Pesquisar(refOcorrencia);
    // Both conditions are needed for a replacement. An editable row, or a clerk without the key,
    // goes on to Alterar further down.
    const bool corrige = !ocorrencia.Editavel && Acessos().Conferir(Info.Modulo + QStringLiteral("_GERE_ALOCO"));
    if (corrige) {
        // State 2 differs from the ordinary inactive state 0: the list drops 2 even when inactive
        // rows are being shown.
        ocorrencia.Inativar(refOcorrencia, 2, true);
        const int principal = PegarIdPrincipal(refOcorrencia);
        // Refused, the transaction is abandoned and the stored row stays
        // active: the occurrence is never lost between the two writes.
        if (!ocorrencia.Incluir(principal, RefOrigem, 0, dados.IdTpOcorrencia, dados.IdOcorrencia, processo,
                                dados.Data, dados.Historico, tipo, true))
            return false;
        // Files go to the principal id, not to the key of the replacement, because the list counts
        // by principal id. If row 50 with principal 50 is replaced by row 71, the files are stored
        // under 50 and row 71 counts them.
        SalvaDoc(principal, dados.Anexos, AuditoriaForm);
        auditor.Auditar(AuditoriaForm + QStringLiteral("Inativou ocorrência de referencial ")
                        + QString::number(refOcorrencia));
        // Both audit lines carry the key of the replaced row. The key of the replacement is not
        // reported, neither here nor through NovaChave.
        auditor.Auditar(AuditoriaForm + QStringLiteral("Gravou a inclusão de Ocorrência do Processo ") + processo
                        + u' ' + palavras + QStringLiteral(" | referencial ") + QString::number(refOcorrencia)
                        + QStringLiteral(" | (Gerada por edição de ocorrência do sistema)"));
        transacao.Confirmar();
        return true;
    }

    if (!ocorrencia.Alterar(refOcorrencia, dados.IdTpOcorrencia, dados.IdOcorrencia, processo, dados.Data,
                            dados.Historico))
        return false;
    // Files added while editing in place are kept too, against the row.
    SalvaDoc(refOcorrencia, dados.Anexos, AuditoriaForm);
    auditor.Auditar(AuditoriaForm + QStringLiteral("Gravou a alteração na Ocorrência de Processo ") + processo + u' '
                    + palavras + QStringLiteral(" | referencial ") + QString::number(refOcorrencia));
    transacao.Confirmar();
    return true;
}

int InsereOcorrenciaBanco(const QString &descricao, int idTpOcorrencia, int status)
{
    // Trimming serves the test alone: the text is stored as it was given. A blank text is refused
    // before the generator is touched, so it uses up no key.
    if (descricao.trimmed().isEmpty())
        throw EKoltErro(QStringLiteral("Não é permitido a inserção de ocorrências em branco."));
    AtualizaGenerator(QStringLiteral("ZEQ_OCORRENCIA_GN"), QStringLiteral("ZEQ_OCORRENCIA"),
                      QStringLiteral("ID_OCORRENCIA"));
    // The key is drawn before the insert, so it can be returned without reading the row back.
    const int chave = static_cast<int>(getGeneratorValor(QStringLiteral("ZEQ_OCORRENCIA_GN"), 1));
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("INSERT INTO ZEQ_OCORRENCIA (ID_OCORRENCIA, ID_TP_OCORRENCIA, DS_OCORRENCIA, "
                              "ST_OCORRENCIA)\nVALUES (:ID, :TIPO, :DESCRICAO, :STATUS)"));
    c.Vincular(QStringLiteral("ID"), chave);
    c.Vincular(QStringLiteral("TIPO"), idTpOcorrencia);
    c.Vincular(QStringLiteral("DESCRICAO"), descricao);
    c.Vincular(QStringLiteral("STATUS"), status);
    c.Executar();
    return chave;
}
