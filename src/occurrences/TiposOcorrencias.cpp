/*
 * Prepares the lists behind the occurrence types and writes their occurrences, default occurrence
 * and subject links. The functions that prepare a list close the data set, give it a statement and
 * the type or filter value, and add the fields just once, so the caller opens it afterwards and
 * may call again for another type. The updates, links and unlinks run here inside a transaction
 * confirmed as the last step, so an exception on the way never reaches the confirmation. The
 * display functions turn stored codes into text, and two of them are also attached to list fields.
 */
#include "TiposOcorrencias.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "GravacaoOcorrencia.h"
#include "ParametrosOcorrencias.h"

namespace {

// The position of a text is its stored code, so reordering would relabel existing types; code 3
// reads "Processo de Execução".
const char *const tiposoc_Assuntos[] = {"Parcelas", "Carnês", "Cadastro da Dívida Ativa", "Processo de Execução",
                                        "Outros", "Alteração Cadastral"};

// A code shown as the text of its position in the list, or as the number
// when it has none.
QString tiposoc_TextoDaLista(const QVariant &valor, const QStringList &textos)
{
    // Tested before the conversion, because a null integer can convert to 0 and would then show as
    // the first text.
    if (valor.isNull())
        return QString();
    bool numero = false;
    const int codigo = valor.toInt(&numero);
    // With the two situation texts, 1 gives "Ativo", while 2 or -1 falls outside the list and
    // comes back as "2" or "-1".
    if (numero && codigo >= 0 && codigo < textos.size())
        return textos.at(codigo);
    return valor.toString();
}

} // namespace

// ---- Display texts

QStringList AssuntosOcorrencia()
{
    QStringList textos;
    // The literals are narrow strings with accents, so they are decoded as UTF-8 explicitly.
    for (const char *texto : tiposoc_Assuntos)
        textos.append(QString::fromUtf8(texto));
    return textos;
}

QString TextoAssuntoOcorrencia(const QVariant &assunto)
{
    return tiposoc_TextoDaLista(assunto, AssuntosOcorrencia());
}

QString TextoSituacaoOcorrencia(const QVariant &situacao)
{
    return tiposoc_TextoDaLista(situacao, {QStringLiteral("Inativo"), QStringLiteral("Ativo")});
}

QString TextoTipoAssuntoProtocolo(const QVariant &tipo)
{
    return tiposoc_TextoDaLista(
        tipo, {QStringLiteral("Solicitado em Entrada"), QStringLiteral("Interno"), QStringLiteral("Externo")});
}

// ---- Types

bool TiposOcorrenciaAtualizados()
{
    const QString tabela = QStringLiteral("ZEQ_TP_OCORRENCIA");
    return ExisteCampo(AliasPadrao, tabela, QStringLiteral("OBRIGATORIO"))
           && ExisteCampo(AliasPadrao, tabela, QStringLiteral("PADRAO"));
}

bool AssuntosProtocoloDisponiveis()
{
    // Without the links table the answer is no and the parameters are not read. With it, just "1"
    // hides the subjects; other values keep them.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("ZEQ_LINK_ASSUNTO")))
        return false;
    return TParametrosOcorrencias::Ler().Protocolo != QLatin1String("1");
}

// ---- Occurrences of a type

void DefinirOcorrenciasDoTipo(TConjuntoDados &lista, int idTipo)
{
    // Closed first, so a list already open on one type can be pointed at another.
    lista.Fechar();
    // A type without a default has a null PADRAO; the comparison is then not true and each row
    // gets 'N'. The key as second sort column keeps occurrences with equal texts in a fixed order.
    lista.DefinirSQL(QStringLiteral("select o.ID_OCORRENCIA, o.ID_TP_OCORRENCIA, o.DS_OCORRENCIA, o.ST_OCORRENCIA,\n"
                                    "  case when o.ID_OCORRENCIA = t.PADRAO then 'S' else 'N' end as PADRAO\n"
                                    "from ZEQ_OCORRENCIA o\n"
                                    "join ZEQ_TP_OCORRENCIA t on (t.ID_TP_OCORRENCIA = o.ID_TP_OCORRENCIA)\n"
                                    "where o.ID_TP_OCORRENCIA = :TIPO\n"
                                    "order by o.DS_OCORRENCIA, o.ID_OCORRENCIA"));
    lista.DefinirParametro(QStringLiteral("TIPO"), idTipo);
    // The fields outlive a change of statement, so a second call for another type must not add the
    // same columns again.
    if (lista.Campos().isEmpty()) {
        lista.AdicionarCampo(NovoCampo(QStringLiteral("ID_OCORRENCIA"), QMetaType::Int, QStringLiteral("Código"), false));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("ID_TP_OCORRENCIA"), QMetaType::Int, QStringLiteral("Tipo"), false));
        TCampo descricao = NovoCampo(QStringLiteral("DS_OCORRENCIA"), QMetaType::QString, QStringLiteral("Ocorrência"));
        descricao.Largura = 40;
        lista.AdicionarCampo(descricao);
        TCampo situacao = NovoCampo(QStringLiteral("ST_OCORRENCIA"), QMetaType::Int, QStringLiteral("Situação"));
        // The cell keeps the number; just its display goes through the text function.
        situacao.TextoExibicao = TextoSituacaoOcorrencia;
        lista.AdicionarCampo(situacao);
        lista.AdicionarCampo(NovoCampo(QStringLiteral("PADRAO"), QMetaType::QString, QStringLiteral("Padrão"), false));
        lista.DefinirCamposChave(QStringLiteral("ID_OCORRENCIA"));
    }
}

int GravarOcorrenciaDoTipo(const TOcorrenciaDoTipo &ocorrencia)
{
    // Id 0 hands the work to InsereOcorrenciaBanco and returns its key, so the check and the
    // transaction below serve updates alone.
    if (ocorrencia.Id == 0)
        return InsereOcorrenciaBanco(ocorrencia.Descricao, ocorrencia.IdTipo, ocorrencia.Situacao);
    // Trimming is for the test only: the text is saved with its outer spaces. The refusal comes
    // before a transaction is opened.
    if (ocorrencia.Descricao.trimmed().isEmpty())
        throw EKoltErro(QStringLiteral("Não é permitido a inserção de ocorrências em branco."));
    TTransacao transacao(AliasPadrao);
    TConsulta c(AliasPadrao);
    // IdTipo is not written, so an update cannot move an occurrence to another type.
    c.Preparar(QStringLiteral("update ZEQ_OCORRENCIA set DS_OCORRENCIA = :DESCRICAO, ST_OCORRENCIA = :SITUACAO\n"
                              "where ID_OCORRENCIA = :ID"));
    c.Vincular(QStringLiteral("DESCRICAO"), ocorrencia.Descricao);
    c.Vincular(QStringLiteral("SITUACAO"), ocorrencia.Situacao);
    c.Vincular(QStringLiteral("ID"), ocorrencia.Id);
    c.ExecutarUmaLinha();
    transacao.Confirmar();
    return ocorrencia.Id;
}

// The default is a key on the type's own row, so one update replaces the former default. The
// occurrence must belong to this type: the list compares the key with occurrences of the type
// alone, and one from elsewhere would mark no row.
void DefinirOcorrenciaPadrao(int idTipo, int idOcorrencia)
{
    TTransacao transacao(AliasPadrao);
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("update ZEQ_TP_OCORRENCIA set PADRAO = :OCORRENCIA where ID_TP_OCORRENCIA = :TIPO"));
    c.Vincular(QStringLiteral("OCORRENCIA"), idOcorrencia);
    c.Vincular(QStringLiteral("TIPO"), idTipo);
    c.ExecutarUmaLinha();
    transacao.Confirmar();
}

// After this the list shows 'N' on all rows of the type.
void LimparOcorrenciaPadrao(int idTipo)
{
    TTransacao transacao(AliasPadrao);
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("update ZEQ_TP_OCORRENCIA set PADRAO = null where ID_TP_OCORRENCIA = :TIPO"));
    c.Vincular(QStringLiteral("TIPO"), idTipo);
    c.ExecutarUmaLinha();
    transacao.Confirmar();
}

// ---- Protocol subjects

namespace {

// Shared by both subject lists, whose statements return the same three columns. A list that
// already has fields is left alone, so it can be prepared repeatedly.
void tiposoc_CamposAssuntos(TConjuntoDados &lista)
{
    if (!lista.Campos().isEmpty())
        return;
    lista.AdicionarCampo(NovoCampo(QStringLiteral("CODIGO_ASSUNTO"), QMetaType::Int, QStringLiteral("Código")));
    TCampo descricao = NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"));
    descricao.Largura = 50;
    lista.AdicionarCampo(descricao);
    TCampo tipo = NovoCampo(QStringLiteral("TIPO"), QMetaType::Int, QStringLiteral("Tipo"));
    tipo.TextoExibicao = TextoTipoAssuntoProtocolo;
    lista.AdicionarCampo(tipo);
    lista.DefinirCamposChave(QStringLiteral("CODIGO_ASSUNTO"));
}

} // namespace

// The inner join drops a link whose subject no longer exists.
void DefinirAssuntosDoTipo(TConjuntoDados &lista, int idTipo)
{
    lista.Fechar();
    lista.DefinirSQL(QStringLiteral("select a.CODIGO_ASSUNTO, a.DESCRICAO, a.TIPO\n"
                                    "from PRO_ASSUNTOS a\n"
                                    "join ZEQ_LINK_ASSUNTO l on (l.REF_ASSUNTO = a.CODIGO_ASSUNTO)\n"
                                    "where l.REF_TP_OCORRENCIA = :TIPO\n"
                                    "order by a.CODIGO_ASSUNTO"));
    lista.DefinirParametro(QStringLiteral("TIPO"), idTipo);
    tiposoc_CamposAssuntos(lista);
}

// Subjects already linked to a type are not filtered out; choosing one again has no effect, since
// LigarAssuntos skips it.
void DefinirAssuntosProtocoloAtivos(TConjuntoDados &lista)
{
    lista.Fechar();
    lista.DefinirSQL(QStringLiteral("select a.CODIGO_ASSUNTO, a.DESCRICAO, a.TIPO\n"
                                    "from PRO_ASSUNTOS a\n"
                                    "where a.ATIVO = :ATIVO\n"
                                    "order by a.CODIGO_ASSUNTO"));
    lista.DefinirParametro(QStringLiteral("ATIVO"), QStringLiteral("S"));
    tiposoc_CamposAssuntos(lista);
}

// Both statements are prepared once and rebound for each subject. An empty list writes nothing.
void LigarAssuntos(int idTipo, const QList<int> &assuntos)
{
    TTransacao transacao(AliasPadrao);
    TConsulta existe(AliasPadrao);
    existe.Preparar(QStringLiteral("select count(*) from ZEQ_LINK_ASSUNTO\n"
                                   "where REF_TP_OCORRENCIA = :TP and REF_ASSUNTO = :ASSUNTO"));
    TConsulta insere(AliasPadrao);
    insere.Preparar(QStringLiteral("insert into ZEQ_LINK_ASSUNTO (REF_TP_OCORRENCIA, REF_ASSUNTO)\n"
                                   "values (:TP, :ASSUNTO)"));
    for (const int assunto : assuntos) {
        existe.Vincular(QStringLiteral("TP"), idTipo);
        existe.Vincular(QStringLiteral("ASSUNTO"), assunto);
        // The count also sees rows inserted earlier in this loop: for {7, 7, 9} with 9 already
        // linked, a single row is inserted, for the first 7.
        if (existe.ValorUnico().toInt() > 0)
            continue;
        insere.Vincular(QStringLiteral("TP"), idTipo);
        insere.Vincular(QStringLiteral("ASSUNTO"), assunto);
        insere.Executar();
    }
    transacao.Confirmar();
}

// A subject that is not linked deletes no row and does not stop the others.
void DesligarAssuntos(int idTipo, const QList<int> &assuntos)
{
    TTransacao transacao(AliasPadrao);
    TConsulta apaga(AliasPadrao);
    apaga.Preparar(QStringLiteral("delete from ZEQ_LINK_ASSUNTO\n"
                                  "where REF_TP_OCORRENCIA = :OCORRENCIA and REF_ASSUNTO = :ASSUNTO"));
    for (const int assunto : assuntos) {
        apaga.Vincular(QStringLiteral("OCORRENCIA"), idTipo);
        apaga.Vincular(QStringLiteral("ASSUNTO"), assunto);
        apaga.Executar();
    }
    transacao.Confirmar();
}
