/*
 * Manages lots of debts sent to protest, from creating and filling a lot to generating the file
 * that is sent. A debt belongs to a lot through its row in KOLT_PROTESTO_DIVIDA, so moving it to
 * another lot only changes the lot id there. Adding debts, removing them, deleting a lot and
 * generating its file each lock the lot row in a transaction and check its state under that lock.
 * GerarArquivo joins the parts: Itens collects the data, debts with incomplete addresses move to
 * an error lot, and the others become the file's lines. The text is stored on the lot, from where
 * RetornaArquivo reads it and BytesArquivo encodes it.
 */
#include "LotesProtesto.h"

#include "Auditoria.h"
#include "Banco.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "ExecucaoLote.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "GuiaQuitacao.h"
#include "Info.h"
#include "LoteExecucao.h"
#include "RelToPDF.h"
#include "TravaNomeada.h"
#include "Win1252.h"
#include "ZipArquivo.h"
#include "dmGuiaQuitacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace lotes_protesto {

const QString TituloGerar = QStringLiteral("Gerar Arquivo");

// The client body as drawer of every record: one row.
struct TSacador
{
    QString Nome;
    QString Documento;
    QString Endereco;
    QString Cep;
    QString Cidade;
    QString Uf;
};

// A null column gives an empty text, so callers can test for a missing value with isEmpty().
QString Aparado(const QVariant &valor)
{
    return valor.toString().trimmed();
}

TSacador LerSacador()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select C.NOME, C.CGC, C.ENDERECO, C.CEP, M.NOME_MUNICIPIO, M.UF "
                                     "from UVE_CLIENTES C left join UVE_MUNICIPIOS M "
                                     "on (M.CODIGO_MUNICIPIO = C.CODIGO_MUNICIPIO)"));
    consulta.Executar();
    TSacador sacador;
    // Without a client row every field stays empty. The left join keeps the client when its
    // municipality is not registered, and then only the city and the state are empty.
    if (consulta.Proximo()) {
        sacador.Nome = consulta.Valor(0).toString();
        // Its characters only: a masked CNPJ would not fit the 14 places.
        sacador.Documento = CaracteresCNPJ(consulta.Valor(1).toString());
        sacador.Endereco = consulta.Valor(2).toString();
        sacador.Cep = Digitos(consulta.Valor(3).toString());
        sacador.Cidade = consulta.Valor(4).toString();
        sacador.Uf = consulta.Valor(5).toString();
    }
    return sacador;
}

// street[, number][ - complement], each trimmed.
QString EnderecoDevedor(const QString &rua, const QString &numero, const QString &complemento)
{
    // Each separator is added together with its part, so a missing part leaves no loose
    // punctuation: "Rua A", "10" and "Fundos" give "Rua A, 10 - Fundos", and without a number "Rua
    // A - Fundos". The result is cut at 350 characters.
    QString endereco = rua.trimmed();
    if (!numero.trimmed().isEmpty())
        endereco += QStringLiteral(", ") + numero.trimmed();
    if (!complemento.trimmed().isEmpty())
        endereco += QStringLiteral(" - ") + complemento.trimmed();
    return endereco.left(350);
}

// The attachments of one debt: its CDA and its payment guide as PDF.
struct TAnexosDivida
{
    QList<std::pair<QString, QByteArray>> Arquivos;   // name, PDF
};

// The report receives a data set with a single row and a single column, id_divida, and looks up
// the rest from it. The PDF comes back through the last argument of RelToPDF.
QByteArray PdfCDA(int layout, int divida)
{
    TConjuntoDados dados;
    dados.DefinirConexao(AliasPadrao);
    dados.DefinirSQL(QStringLiteral("select d000 as id_divida from kolt_ldivida where d000 = :id_divida"));
    dados.DefinirParametro(QStringLiteral("id_divida"), divida);
    dados.Abrir();
    QByteArray pdf;
    RelToPDF(layout, dados, pdf);
    return pdf;
}

// Expects a calculator on which IniciarCalculo has already succeeded. The debt id is part of each
// name, so debt 123 gives CDA123.pdf and Guia123.pdf, and the files of different debts can share
// one folder.
TAnexosDivida GerarAnexos(const TParametrosProtesto &parametros, TdmGuiaQuitacao &guias, int divida)
{
    TAnexosDivida anexos;
    const QString id = QString::number(divida);
    if (parametros.LayoutCDA > 0)
        anexos.Arquivos.append({QStringLiteral("CDA") + id + QStringLiteral(".pdf"), PdfCDA(parametros.LayoutCDA, divida)});
    // The debt must be set before the calculation. The guide is calculated even when no guide
    // layout is configured; the layout only decides whether it is printed.
    guias.DividasGuia(divida);
    const int guia = guias.CalcularGuia();
    // A result of zero or less means there is no guide to print, and the debt goes on without that
    // attachment.
    if (guia > 0 && parametros.LayoutGuia > 0) {
        QByteArray pdf;
        ImprimirGuiaQuitaPDF(guia, parametros.LayoutGuia, QString(), &pdf);
        anexos.Arquivos.append({QStringLiteral("Guia") + id + QStringLiteral(".pdf"), pdf});
    }
    return anexos;
}

// A debt without attachments gives an empty text, not the encoding of an empty archive.
QString AnexosBase64(const TAnexosDivida &anexos)
{
    TZipArquivo zip;
    for (const auto &[nome, pdf] : anexos.Arquivos)
        AdicionarArquivoNoZip(zip, nome, pdf);
    return zip.Count() > 0 ? ZipToBase64(zip) : QString();
}

// The remittance's number among the day's remittances of the presenter,
// read under the numbering lock the generation holds.
int RemessaDoDia(const QString &apresentante, const QDate &data)
{
    // The name made with remittance 1 loses its last character, the one that numbers the
    // remittance. What is left is shared by the presenter's files of that day.
    const QString prefixo = NomeArquivoProtesto(apresentante, data, 1).chopped(1);
    // The prefix is escaped so that a "_" or "%" in it matches only itself; the added "%" then
    // stands for the remittance character. Three stored names with this prefix give remittance 4.
    // Lots not generated yet have no file name and are not counted.
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(*) from KOLT_PROTESTO where NOME_ARQUIVO like :PREFIXO escape '\\'"),
                         {{QStringLiteral("PREFIXO"), EscaparLike(prefixo) + u'%'}})
               .toInt()
        + 1;
}

// Moves the debt out of the lot into the run's new lot of that state: the
// first move of a run (novo 0) creates it with the bank, account and format
// of the lot, and sets novo.
void MoverParaNovoLote(int lote, int divida, TSituacaoLoteProtesto situacao, int &novo)
{
    // The caller keeps novo between calls, so the debts moved in one run share one new lot, and a
    // run that moves nothing creates none.
    if (novo == 0) {
        const int id = static_cast<int>(getGeneratorValor(QStringLiteral("KOLT_PROTESTO_G01"), 1));
        // The casts give a type to the two parameters in the select list, where no column tells
        // the server what they are. Number, date, file and file name are not copied, so the new
        // lot starts as one never generated.
        TConsulta copia(AliasPadrao);
        copia.Preparar(QStringLiteral("INSERT INTO KOLT_PROTESTO (ID_PROTESTO, TP_LOTE, ID_BANCO, CONTA, FORMATO) "
                                      "SELECT CAST(:ID_LOTE_NOVO AS INTEGER), CAST(:TP_LOTE AS SMALLINT), ID_BANCO, "
                                      "CONTA, FORMATO FROM KOLT_PROTESTO WHERE ID_PROTESTO = :ID_PROTESTO"));
        copia.Vincular(QStringLiteral("ID_LOTE_NOVO"), id);
        copia.Vincular(QStringLiteral("TP_LOTE"), static_cast<int>(situacao));
        copia.Vincular(QStringLiteral("ID_PROTESTO"), lote);
        copia.ExecutarUmaLinha();
        // Set only after the insert has succeeded, so novo never holds the id of a lot that was
        // not created.
        novo = id;
    }
    // The condition names both the old lot and the debt, so a debt that has meanwhile left this
    // lot is not pulled out of another one.
    TConsulta mover(AliasPadrao);
    mover.Preparar(QStringLiteral("UPDATE KOLT_PROTESTO_DIVIDA SET ID_PROTESTO = :ID_LOTE_NOVO "
                                  "WHERE ID_PROTESTO = :ID_PROTESTO AND ID_DIVIDA = :ID_DIVIDA"));
    mover.Vincular(QStringLiteral("ID_LOTE_NOVO"), novo);
    mover.Vincular(QStringLiteral("ID_PROTESTO"), lote);
    mover.Vincular(QStringLiteral("ID_DIVIDA"), divida);
    mover.ExecutarUmaLinha();
}

// The lot row locked until the unit ends, and read under the lock.
TLoteProtesto LerLoteTravado(int lote)
{
    // The values come back in the order of this column list, which the at() positions below
    // follow.
    const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_PROTESTO"),
                                   {QStringLiteral("ID_SEQUENCIA"), QStringLiteral("DATA"), QStringLiteral("TP_LOTE"),
                                    QStringLiteral("FORMATO")},
                                   {{QStringLiteral("ID_PROTESTO"), lote}});
    if (!linha)
        throw ERecusa(QStringLiteral("Lote de protesto"), QStringLiteral("Lote de protesto não encontrado."));
    // Only the fields needed for the generation are filled; bank, account and file name keep their
    // defaults. A null number becomes 0, meaning not generated, and a null date becomes an invalid
    // one, which GerarArquivo replaces with the server's date.
    TLoteProtesto dados;
    dados.Id = lote;
    dados.Sequencia = linha->at(0).toInt();
    dados.Data = linha->at(1).toDateTime().date();
    dados.Situacao = linha->at(2).toInt();
    dados.Formato = linha->at(3).toString().trimmed();
    return dados;
}

// Locks the lot row for the unit open on the connection; refuses a lot
// whose debts can no longer change (states other than open and error).
void TravarLoteEditavel(const QString &conexao, int lote, const QString &titulo, const QString &mensagem)
{
    // The lock lasts only as long as the caller's transaction on this same connection, so the
    // caller must open it first and make its changes before confirming.
    const auto linha = TravarLinha(conexao, QStringLiteral("KOLT_PROTESTO"), {QStringLiteral("TP_LOTE")},
                                   {{QStringLiteral("ID_PROTESTO"), lote}});
    if (!linha)
        throw ERecusa(QStringLiteral("Lote de protesto"), QStringLiteral("Lote de protesto não encontrado."));
    // A temporary lot carrying just the state, so that the rule of which states are editable stays
    // in Editavel().
    TLoteProtesto dados;
    dados.Situacao = linha->at(0).toInt();
    if (!dados.Editavel())
        throw ERecusa(titulo, mensagem);
}

// What the financial institutions register lacks for the configured bank:
// the row itself, or its agency (the records' first places).
QStringList FaltasCadastroBanco(int banco)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select BANCO, AGENCIA from UVE_BANCOS where REFERENCIAL = :BANCO"));
    consulta.Vincular(QStringLiteral("BANCO"), banco);
    consulta.Executar();
    // A bank that is not registered ends the check here, since there is no agency to look at.
    if (!consulta.Proximo())
        return {QStringLiteral("O banco %1 da configuração do protesto não está no cadastro de instituições "
                               "financeiras: escolha outro em \"Configurar\".")
                    .arg(banco)};
    const QString codigo = Aparado(consulta.Valor(0));
    const QString agencia = Aparado(consulta.Valor(1));
    // The first row decides; the others are read to the end and not used.
    while (consulta.Proximo()) {
    }
    // The message shows the bank's code, or the configured reference when the register has no code
    // for it.
    if (agencia.isEmpty())
        return {QStringLiteral("O banco %1 não tem agência no cadastro de instituições financeiras: preencha a "
                               "agência no cadastro.")
                    .arg(codigo.isEmpty() ? QString::number(banco) : codigo)};
    return {};
}

// The debts left out and why, after the message that names them: two line
// breaks, then one line each; past 20, how many more.
QString ListaRecusadas(const QStringList &recusadas)
{
    constexpr int Mostradas = 20;
    if (recusadas.isEmpty())
        return QString();
    QString texto = QStringLiteral("\r\n\r\n") + recusadas.mid(0, Mostradas).join(QStringLiteral("\r\n"));
    // With 23 refusals, 20 are listed and the last line says 3 more; with exactly 20 there is no
    // such line.
    if (recusadas.size() > Mostradas)
        texto += QStringLiteral("\r\n... e mais %1 dívida(s).").arg(recusadas.size() - Mostradas);
    return texto;
}

// The generation's refusals, listed together.
void ExigirLoteGeravel(const QString &apresentante, int municipio, const TLoteProtesto &dados)
{
    QStringList faltas;
    // "0" is the presenter the parameter is declared with, so it counts as not configured.
    if (apresentante.isEmpty() || apresentante == QStringLiteral("0"))
        faltas.append(QStringLiteral("Apresentante não configurado ou inválido"));
    if (municipio == 0)
        faltas.append(QStringLiteral("Município não configurado ou inválido"));
    // Either sign is enough to refuse: a sequence number already given, or a state whose debts can
    // no longer change.
    if (dados.Sequencia != 0 || !dados.Editavel())
        faltas.append(QStringLiteral("Lote já gerado para envio"));
    if (!faltas.isEmpty())
        throw ERecusa(TituloGerar, faltas.join(QStringLiteral("\r\n")));
}

} // namespace lotes_protesto

// The statement is prepared once here and run again for each debt, so one object should serve a
// whole list, as Itens does.
TEnderecoEntregaProtesto::TEnderecoEntregaProtesto()
    : FConsulta(AliasPadrao)
{
    FConsulta.Preparar(QStringLiteral(
        "select K.ENDERECO_ENTREGA, K.NUMERO_ENTREGA, K.COMPLEMENTO_ENTREGA, K.CEP_ENTREGA, K.CIDADE_ENTREGA, "
        "K.ESTADO_ENTREGA, K.BAIRRO_ENTREGA "
        "from PROC_KOLT_ENDERECOS(cast(:CHAVE as char(20)), cast(:MODULO as char(4))) K"));
}

TEnderecoEntregaProtesto::~TEnderecoEntregaProtesto() = default;

// Looks up the delivery address by the debt's module and key and copies the first row found into
// the item. Other fields of the item are not touched.
void TEnderecoEntregaProtesto::Preencher(TItemProtesto &item, const QString &modulo, const QString &inscricao,
                                         const QVariant &devedor)
{
    using namespace lotes_protesto;
    // For these three modules the address is looked up by the registration; for the others the key
    // is the debtor's id.
    const bool cadastro = modulo == QStringLiteral("IPTU") || modulo == QStringLiteral("PONF")
        || modulo == QStringLiteral("BLQ");
    FConsulta.Vincular(QStringLiteral("CHAVE"), cadastro ? inscricao : devedor.toString());
    FConsulta.Vincular(QStringLiteral("MODULO"), modulo);
    FConsulta.Executar();
    // Without a row the address fields stay as they were, empty for a new item. GerarArquivo later
    // asks EnderecoIncompleto whether the debt can go into the file.
    if (!FConsulta.Proximo())
        return;
    item.EnderecoDevedor = EnderecoDevedor(FConsulta.Valor(0).toString(), FConsulta.Valor(1).toString(),
                                           FConsulta.Valor(2).toString());
    item.CepDevedor = Aparado(FConsulta.Valor(3));
    item.CidadeDevedor = Aparado(FConsulta.Valor(4));
    item.UfDevedor = Aparado(FConsulta.Valor(5));
    item.BairroDevedor = Aparado(FConsulta.Valor(6));
    // Only the first row is used. The others are read and dropped, so the cursor is at its end
    // when the next call runs the same statement.
    while (FConsulta.Proximo()) {
    }
}

// Joins the messages with carriage returns: "a" and "b" give "a\rb". A list holding only blank
// messages gives an empty text, so the caller can take an empty result as no errors.
QString TextoErrosProtesto(const QStringList &erros)
{
    const QString texto = erros.join(u'\r').trimmed();
    // The test works on a copy because remove() changes the string it is called on, and the
    // returned text must keep its separators.
    return QString(texto).remove(u'\r').trimmed().isEmpty() ? QString() : texto;
}

// The position in the list is the stored TP_LOTE: 0 gives "Aberto" and 4 "Protestado". A number
// outside the list, such as -1 or 5, gives an empty text.
QString TextoSituacaoLoteProtesto(int situacao)
{
    static const QStringList textos{QStringLiteral("Aberto"), QStringLiteral("Gerado"), QStringLiteral("Erro"),
                                    QStringLiteral("Confirmado"), QStringLiteral("Protestado")};
    return situacao >= 0 && situacao < textos.size() ? textos[situacao] : QString();
}

// A plain read without a lock: the lot may change right after it, so code that writes must check
// the state again under the lock. Null columns come back as 0, an empty text or an invalid date.
TLoteProtesto TLotesProtesto::Ler(int lote)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_PROTESTO, ID_SEQUENCIA, ID_BANCO, CONTA, DATA, TP_LOTE, FORMATO, "
                                     "NOME_ARQUIVO from KOLT_PROTESTO where ID_PROTESTO = :LOTE"));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.Executar();
    if (!consulta.Proximo())
        throw ERecusa(QStringLiteral("Lote de protesto"), QStringLiteral("Lote de protesto não encontrado."));
    TLoteProtesto l;
    l.Id = consulta.Valor(0).toInt();
    l.Sequencia = consulta.Valor(1).toInt();
    l.Banco = consulta.Valor(2).toInt();
    l.Conta = consulta.Valor(3).toString();
    l.Data = consulta.Valor(4).toDateTime().date();
    l.Situacao = consulta.Valor(5).toInt();
    l.Formato = consulta.Valor(6).toString().trimmed();
    l.NomeArquivo = consulta.Valor(7).toString();
    return l;
}

// Checks the configuration and the bank's registration first and reports all that is lacking in
// one refusal, before any id is drawn. Returns the id of the new, empty lot.
int TLotesProtesto::NovoLote(const TParametrosProtesto &parametros)
{
    QStringList faltas = TLotesExecucao::ConfiguracaoProtestoIncompleta(parametros);
    // With no bank chosen the register is not consulted; its check would only report bank 0 as
    // unknown.
    if (parametros.Banco == 0)
        faltas.insert(1, QStringLiteral("Escolha o banco e a agência do lote em \"Configurar\", campo \"Banco\", "
                                        "entre as instituições financeiras cadastradas."));
    else
        faltas += lotes_protesto::FaltasCadastroBanco(parametros.Banco);
    if (!faltas.isEmpty())
        throw ERecusa(QStringLiteral("Salvar Lote"), faltas.join(QStringLiteral("\r\n")));
    int lote = 0;
    // An abort is passed on unchanged. Other program errors, including a failure to draw the id,
    // become one refusal with a text meant for the operator.
    try {
        TTransacao transacao(AliasPadrao);
        lote = static_cast<int>(getGeneratorValor(QStringLiteral("KOLT_PROTESTO_G01"), 1));
        // Bank, account and format are copied from the configuration to the lot, so a later change
        // of the configuration does not alter lots that already exist.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("INSERT INTO KOLT_PROTESTO (ID_PROTESTO, ID_BANCO, CONTA, FORMATO) "
                                   "VALUES (:ID_PROTESTO, :ID_BANCO, :CONTA, :FORMATO)"),
                    {{QStringLiteral("ID_PROTESTO"), lote},
                     {QStringLiteral("ID_BANCO"), parametros.Banco},
                     {QStringLiteral("CONTA"), parametros.Conta},
                     {QStringLiteral("FORMATO"), parametros.Formato}});
        transacao.Confirmar();
    } catch (const EAbortado &) {
        throw;
    } catch (const EKoltErro &) {
        throw ERecusa(QStringLiteral("Salvar Lote"), QStringLiteral("Falha ao cadastrar o lote de protesto"));
    }
    // Recorded after the commit, so a lot that failed to be stored leaves no audit entry.
    AuditarAcessoNoPrograma(QString::fromLatin1(chaveGerenciaProtesto),
                            QStringLiteral("Adicionou novo lote de protesto. ID [%1]").arg(lote));
    return lote;
}

// Inserts into the lot the debts that meet the filter's condition and returns how many went in;
// zero is a normal result. The condition may use alias A for the debt, and alias E only when
// execucao is true.
int TLotesProtesto::AdicionarDividas(int lote, const QString &condicao, int limite, bool execucao,
                                     const QString &conexao)
{
    // A blank condition adds nothing. It would leave empty parentheses in the statement, and it
    // must not be read as a request for all debts.
    if (condicao.trimmed().isEmpty())
        return 0;
    const QString juncao = execucao ? QStringLiteral("LEFT JOIN KOLT_EXECUCAO E ON (A.ID_EXECUCAO = E.ID_EXECUCAO) ")
                                    : QString();
    // Without execution only debts with D016 equal to 'N' qualify; with it 'S' and 'P' qualify
    // too.
    const QString emExecucao = execucao ? QStringLiteral("IN ('N', 'S', 'P')") : QStringLiteral("= 'N'");
    // A limit of zero or less means no limit. The clause comes from the connection's dialect and
    // is placed at the end of the statement.
    const QString linhas = limite > 0 ? TDialeto::DaConexao(conexao).LimitaLinhas(limite) : QString();
    // The parentheses around the condition keep an OR inside it from bypassing the tests that
    // follow. NOT EXISTS looks at all lots, not just this one, so a debt already in any lot is
    // skipped. The four texts are replaced in a single arg() call, so a "%1" inside the condition,
    // as in a LIKE pattern, is left alone.
    const QString sql =
        QStringLiteral("INSERT INTO KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, ID_PESSOA) "
                       "SELECT $$gen_id(KOLT_PROTESTO_DIVIDA_G01, 1)$$, CAST(:LOTE AS INTEGER), A.D000, A.D011 "
                       "FROM KOLT_LDIVIDA A %1"
                       "WHERE (%2) AND (A.D029 = 0) AND (A.D019 IS NOT NULL) AND (A.D011 IS NOT NULL) AND "
                       "(A.D016 %3) AND (A.D069 IS NULL) AND "
                       "NOT EXISTS (SELECT 1 FROM KOLT_PROTESTO_DIVIDA XX WHERE XX.ID_DIVIDA = A.D000)%4")
            .arg(juncao, condicao, emExecucao, linhas);
    TTransacao transacao(conexao);
    // The lock on the lot row does not stop two stations filling different lots, and both could
    // find the same debt free. This named lock makes the additions run one after the other. It is
    // taken before the row lock; other code that needs both should keep that order.
    TravarNome(conexao, TravaDividasProtesto());
    lotes_protesto::TravarLoteEditavel(conexao, lote, QStringLiteral("Adicionar Dívidas"),
                                       QStringLiteral("Lote já gerado para envio"));
    TConsulta inserir(conexao);
    inserir.Preparar(sql);
    inserir.Vincular(QStringLiteral("LOTE"), lote);
    inserir.Executar();
    // The count may be smaller than the limit when fewer debts qualify.
    const int inseridas = inserir.LinhasAfetadas();
    transacao.Confirmar();
    return inseridas;
}

// Removes the chosen debts in one transaction, so a failure on any of them leaves the lot as it
// was. The debts themselves stay in KOLT_LDIVIDA and can be added to a lot again.
void TLotesProtesto::RemoverDividas(int lote, const QList<int> &dividas)
{
    if (dividas.isEmpty())
        throw ERecusa(QStringLiteral("Remover Dívidas"), QStringLiteral("Selecione ao menos uma dívida para remover!"));
    TTransacao transacao(AliasPadrao);
    lotes_protesto::TravarLoteEditavel(AliasPadrao, lote, QStringLiteral("Remover Dívidas"),
                                       QStringLiteral("Lote já gerado para envio"));
    TConsulta remover(AliasPadrao);
    remover.Preparar(QStringLiteral("DELETE FROM KOLT_PROTESTO_DIVIDA WHERE ID_PROTESTO = :ID_PROTESTO AND "
                                    "ID_DIVIDA = :ID_DIVIDA"));
    // The statement is prepared once and bound again for each debt. Both ids are in the condition,
    // so a debt that is no longer in this lot removes nothing and is not an error.
    for (const int divida : dividas) {
        remover.Vincular(QStringLiteral("ID_PROTESTO"), lote);
        remover.Vincular(QStringLiteral("ID_DIVIDA"), divida);
        remover.Executar();
    }
    transacao.Confirmar();
}

void TLotesProtesto::Excluir(int lote)
{
    const QString titulo = QStringLiteral("Excluir lote de protesto");
    // Refused before a transaction is opened, since no lot has an id of zero or less to lock.
    if (lote <= 0)
        throw ERecusa(titulo, QStringLiteral("Não há lote selecionado para excluir!"));
    TTransacao transacao(AliasPadrao);
    // The state is checked under the lock, so the lot cannot be generated by another station
    // between the check and the delete.
    lotes_protesto::TravarLoteEditavel(AliasPadrao, lote, titulo,
                                       QStringLiteral("Somente lote aberto pode ser excluído!"));
    TConsulta excluir(AliasPadrao);
    excluir.Preparar(QStringLiteral("DELETE FROM KOLT_PROTESTO WHERE ID_PROTESTO = :ID_PROTESTO"));
    excluir.Vincular(QStringLiteral("ID_PROTESTO"), lote);
    excluir.ExecutarUmaLinha();
    transacao.Confirmar();
    AuditarAcessoNoPrograma(QString::fromLatin1(chaveGerenciaProtesto),
                            QStringLiteral("Excluiu o lote de protesto de ID [%1]").arg(lote));
}

// Takes no lock and opens no transaction; the caller must already hold both, as GerarArquivo does.
// loteErro starts at 0 and the same variable is passed for every debt of the run.
void TLotesProtesto::Inconsistente(int lote, int divida, int &loteErro)
{
    lotes_protesto::MoverParaNovoLote(lote, divida, loteProtestoErro, loteErro);
}

// Works like Inconsistente, but the new lot is an open one. The caller keeps loteRemovidos from
// one debt to the next.
void TLotesProtesto::RemoverDivida(int lote, int divida, int &loteRemovidos)
{
    lotes_protesto::MoverParaNovoLote(lote, divida, loteProtestoAberto, loteRemovidos);
}

// Collects the data of every debt in the lot, in the order of the debt ids, which becomes the
// order of the file's lines. The client, agency and account are read once and repeated in each
// item. It takes no lock itself, so GerarArquivo calls it after locking the lot.
QList<TItemProtesto> TLotesProtesto::Itens(int lote)
{
    using namespace lotes_protesto;
    const TSacador sacador = LerSacador();
    TConsulta banco(AliasPadrao);
    banco.Preparar(QStringLiteral("select B.AGENCIA, P.CONTA from KOLT_PROTESTO P left join UVE_BANCOS B "
                                  "on (B.REFERENCIAL = P.ID_BANCO) where P.ID_PROTESTO = :LOTE"));
    banco.Vincular(QStringLiteral("LOTE"), lote);
    banco.Executar();
    QString agConta;
    // Agency "1234" and account "56789" give "123456789", cut at 20 places. The left join still
    // returns the account when the bank is not registered.
    if (banco.Proximo())
        agConta = (banco.Valor(0).toString() + banco.Valor(1).toString()).left(20);

    // Name and document come from the person recorded when the debt entered the lot, while the
    // address is looked up later by the debt's own D011. The left joins keep a debt whose person
    // is missing, with those fields empty.
    TConsulta dividas(AliasPadrao);
    dividas.Preparar(QStringLiteral(
        "select P.ID_DIVIDA, L.D001, L.D019, L.D011, L.D056, L.D014, L.D010, PE.NOME_RAZAO, PE.ID_TP_ENTIDADE, "
        "J.CNPJ, F.CPF "
        "from KOLT_PROTESTO_DIVIDA P join KOLT_LDIVIDA L on (L.D000 = P.ID_DIVIDA) "
        "left join ROJ_PESSOA PE on (PE.ID_PESSOA = P.ID_PESSOA) "
        "left join ROJ_PESSOA_JURIDICA J on (J.ID_PESSOA_JURIDICA = PE.ID_PESSOA) "
        "left join ROJ_PESSOA_FISICA F on (F.ID_PESSOA_FISICA = PE.ID_PESSOA) "
        "where P.ID_PROTESTO = :LOTE order by P.ID_DIVIDA"));
    dividas.Vincular(QStringLiteral("LOTE"), lote);
    dividas.Executar();
    // The origin key of each debt, to read its address once the debts are
    // read.
    struct TOrigem
    {
        QString Modulo;
        QString Inscricao;
        QVariant Devedor;
    };
    // The two lists grow together, one entry each per debt, so the same index means the same debt
    // in the loop that reads the addresses.
    QList<TItemProtesto> itens;
    QList<TOrigem> origens;
    while (dividas.Proximo()) {
        TItemProtesto item;
        item.IdDivida = dividas.Valor(0).toInt();
        item.AgConta = agConta;
        item.Favorecido = sacador.Nome;
        item.DocSacador = sacador.Documento;
        item.EndSacador = sacador.Endereco;
        item.CepSacador = sacador.Cep;
        item.CidadeSacador = sacador.Cidade;
        item.UfSacador = sacador.Uf;
        item.NrTitulo = dividas.Valor(4).toString();
        item.Emissao = dividas.Valor(5).toDateTime().date();
        item.Valor = dividas.Valor(6).toDouble();
        item.Devedor = dividas.Valor(7).toString();
        const int tipo = dividas.Valor(8).toInt();
        // Entity types other than 1 and 2, a null one included, become "0".
        item.TipoDevedor = tipo == 1 || tipo == 2 ? QString::number(tipo) : QStringLiteral("0");
        const QString cnpj = dividas.Valor(9).toString().trimmed();
        // The CNPJ is preferred, and the CPF is used only when there is none.
        item.DocDevedor = (cnpj.isEmpty() ? dividas.Valor(10).toString().trimmed() : cnpj).left(15);
        itens.append(item);
        origens.append({dividas.Valor(1).toString().trimmed(), dividas.Valor(2).toString(), dividas.Valor(3)});
    }
    TEnderecoEntregaProtesto endereco;
    for (qsizetype i = 0; i < itens.size(); ++i)
        endereco.Preencher(itens[i], origens[i].Modulo, origens[i].Inscricao, origens[i].Devedor);
    return itens;
}

// A lot without a stored file gives an empty text, which BytesArquivo turns into empty bytes.
QString TLotesProtesto::RetornaArquivo(int lote)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("SELECT ARQUIVO FROM KOLT_PROTESTO WHERE ID_PROTESTO = :LOTE"),
                         {{QStringLiteral("LOTE"), lote}})
        .toString();
}

// Gives the bytes to write to disk. The encoding follows the text itself and not the lot's format,
// so no other data of the lot is needed.
QByteArray TLotesProtesto::BytesArquivo(const QString &texto)
{
    // Returned before the final line break is added, so that an empty text does not become a file
    // with one blank line.
    if (texto.isEmpty())
        return QByteArray();
    // The XML file declares ISO-8859-1: written so, it reads back as written.
    if (texto.startsWith(QStringLiteral("<?xml")))
        return XmlEmLatin1(texto + QStringLiteral("\r\n"));
    return ParaWin1252(texto + QStringLiteral("\r\n"));
}

// The generation: the configuration and the lot are checked, the guide
// calculator is started when attachments are asked for, then in one unit:
// the sequence number is drawn under its lock, the debts without a full
// delivery address go to a new error lot, each valid debt gets its
// attachments (a nested unit per debt; a refusal undoes everything), the
// file's lines are made and stored on the lot, now generated. A text lot's
// attachments are written to the folder inside the unit under temporary
// names, and take their own once the unit is committed.
TResultadoGeracaoProtesto TLotesProtesto::GerarArquivo(int lote, const TParametrosProtesto &parametros,
                                                      const TOpcoesGeracaoProtesto &opcoes,
                                                      IControleProgresso *progresso)
{
    using namespace lotes_protesto;
    const QString apresentante = parametros.Apresentante.trimmed();
    // A first look, unlocked, so that a lot plainly refused starts no guide
    // calculation; the unit reads the lot again under its lock.
    ExigirLoteGeravel(apresentante, parametros.Municipio, Ler(lote));
    // Checked before the guide calculator is started; the check is repeated under the lock, where
    // the debts may have changed.
    if (ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_PROTESTO_DIVIDA where ID_PROTESTO = :LOTE"),
                      {{QStringLiteral("LOTE"), lote}})
            .toInt()
        == 0)
        throw ERecusa(TituloGerar, QStringLiteral("Adicione dívidas antes de gerar o arquivo de protesto!"));

    // A null pointer means that no attachments were asked for, and the steps below test it for
    // that. The due date is set before IniciarCalculo.
    std::unique_ptr<TdmGuiaQuitacao> guias;
    if (parametros.GerarArquivos) {
        guias = std::make_unique<TdmGuiaQuitacao>();
        guias->DataGuia = opcoes.VencimentoGuia;
        if (!guias->IniciarCalculo())
            throw ERecusa(TituloGerar,
                          QStringLiteral("Não foi possível obter as fórmulas para geração de guias de quitação!"));
    }
    const QString aceite = LetraAceiteProtesto(parametros.Aceite);
    const QString portador = DeclaracaoPortadorProtesto(parametros.Portador);

    // Declared outside the block because the messages and audit below still need it after the
    // transaction has ended.
    TResultadoGeracaoProtesto resultado;
    {
        TTransacao transacao(AliasPadrao);
        // Another station may have generated the lot since it was read: the
        // lot row is locked and read again, and its debts read under the lock.
        const TLoteProtesto dados = LerLoteTravado(lote);
        ExigirLoteGeravel(apresentante, parametros.Municipio, dados);
        const QList<TItemProtesto> itens = Itens(lote);
        if (itens.isEmpty())
            throw ERecusa(TituloGerar, QStringLiteral("Adicione dívidas antes de gerar o arquivo de protesto!"));
        // Every format other than "TXT" is treated as XML, an empty one included.
        const bool xml = dados.Formato != QStringLiteral("TXT");
        // A date already on the lot is kept. The same date goes into the file name, the header and
        // the lot row.
        resultado.Data = dados.Data.isValid() ? dados.Data : ServerToday();
        // Drawn before the remittance is counted: the lock taken here lasts until the transaction
        // ends, so two stations cannot count the same files and arrive at the same name.
        resultado.Sequencia = ProximoNumeroTravado(AliasPadrao, QStringLiteral("KOLT_PROTESTO"),
                                                   QStringLiteral("ID_SEQUENCIA"), false, QString());
        const int remessa = RemessaDoDia(apresentante, resultado.Data);
        if (remessa > RemessasPorDiaProtesto)
            throw ERecusa(TituloGerar, QStringLiteral("O apresentante já gerou %1 arquivos de protesto em %2, o limite "
                                                      "de um dia. Gere este lote em outro dia.")
                                           .arg(RemessasPorDiaProtesto)
                                           .arg(resultado.Data.toString(QStringLiteral("dd/MM/yyyy"))));
        resultado.NomeArquivo = NomeArquivoProtesto(apresentante, resultado.Data, remessa);
        QList<TItemProtesto> validos;
        for (const TItemProtesto &item : itens) {
            if (item.EnderecoIncompleto()) {
                // The first such debt creates the error lot and sets LoteErro; the following ones
                // join it.
                Inconsistente(lote, item.IdDivida, resultado.LoteErro);
                resultado.Recusadas.append(item.MotivoEnderecoIncompleto());
            } else {
                validos.append(item);
            }
        }
        // This refusal also undoes the moves made just above, so the debts remain in their lot and
        // no error lot is left behind.
        if (validos.isEmpty())
            throw ERecusa(TituloGerar, QStringLiteral("Arquivo não possui dívidas válidas para geração!")
                                           + ListaRecusadas(resultado.Recusadas));

        // Kept by position, so that an item run again replaces its own.
        std::vector<TAnexosDivida> anexos(validos.size());
        TExecucaoLote execucao(AliasPadrao, progresso);
        // One debt without its attachments would make the file incomplete, so the run ends at the
        // first refusal.
        execucao.PararNaPrimeiraRecusa(true);
        // Without a calculator the steps do no work, so the whole run is made a single unit
        // instead of one per debt.
        if (!guias)
            execucao.ConfirmarACada(static_cast<int>(validos.size()));
        const TResultadoLote fim = execucao.Executar(
            static_cast<int>(validos.size()), QStringLiteral("Gerando arquivo de protesto"),
            [&](int i) { return QString::number(validos[i].IdDivida); },
            [&](int i) {
                if (guias)
                    anexos[i] = GerarAnexos(parametros, *guias, validos[i].IdDivida);
            });
        // The reason of the refused debt becomes the refusal of the whole generation, and leaving
        // the block this way stores nothing.
        if (fim.Recusados > 0)
            throw ERecusa(TituloGerar, execucao.Recusas().constFirst().Motivo);
        // An interruption is thrown as an abort and not as a refusal; it also leaves before the
        // commit, so the number and the moves are undone.
        if (fim.Interrompido)
            throw EAbortado(QStringLiteral("Geração do arquivo de protesto interrompida."));

        TCabecalhoProtesto cabecalho;
        cabecalho.Apresentante = apresentante;
        cabecalho.Cliente = Info.Cliente.ClienteExtenso;
        cabecalho.Data = resultado.Data;
        cabecalho.Sequencia = resultado.Sequencia;
        cabecalho.Municipio = parametros.Municipio;
        cabecalho.Formato = xml ? QStringLiteral("XML") : QStringLiteral("TXT");
        cabecalho.NomeArquivo = resultado.NomeArquivo;
        TArquivoProtesto arquivo(cabecalho);
        int linha = 1;
        qint64 total = 0;
        for (qsizetype i = 0; i < validos.size(); ++i) {
            ++linha;
            // Only an XML file carries its attachments inside; those of a text lot are written to
            // the folder further down.
            const QString base64 = xml ? AnexosBase64(anexos[i]) : QString();
            arquivo.AddDetailArquivo(validos[i], linha, base64, aceite, portador);
            // Added up as whole numbers, one converted value per debt, so the total has no
            // rounding error from summing doubles.
            total += CentavosProtesto(validos[i].Valor);
        }
        // Comes after the details because the header, like the trailer, is given the number of the
        // last detail line, known only now.
        arquivo.AddHeaderArquivo(linha);
        arquivo.AddTraillerArquivo(linha, total);

        // The test on ID_SEQUENCIA keeps a lot that already has a number from being overwritten,
        // as a second guard after the row lock.
        TConsulta gravar(AliasPadrao);
        gravar.Preparar(QStringLiteral("UPDATE KOLT_PROTESTO SET ID_SEQUENCIA = :ID_SEQUENCIA, ID_USUARIO = :ID_USUARIO, "
                                       "DATA = :DATA, ARQUIVO = :ARQUIVO, TP_LOTE = :TP_LOTE, "
                                       "NOME_ARQUIVO = :NOME_ARQUIVO WHERE ID_PROTESTO = :ID_PROTESTO "
                                       "AND ID_SEQUENCIA IS NULL"));
        gravar.Vincular(QStringLiteral("ID_SEQUENCIA"), resultado.Sequencia);
        gravar.Vincular(QStringLiteral("ID_USUARIO"), Info.Codigo_Usuario);
        gravar.Vincular(QStringLiteral("DATA"), QDateTime(resultado.Data, QTime(0, 0)));
        gravar.Vincular(QStringLiteral("ARQUIVO"), arquivo.Texto());
        gravar.Vincular(QStringLiteral("TP_LOTE"), static_cast<int>(loteProtestoGerado));
        gravar.Vincular(QStringLiteral("NOME_ARQUIVO"), resultado.NomeArquivo);
        gravar.Vincular(QStringLiteral("ID_PROTESTO"), lote);
        gravar.ExecutarUmaLinha();

        if (!xml && guias && !opcoes.Pasta.isEmpty()) {
            // Written inside the unit, under temporary names: a folder that
            // cannot take them undoes the generation and the lot keeps its
            // number. They take their names once the unit commits.
            const QDir pasta(opcoes.Pasta);
            // Each file is tied to the transaction, so that it appears under its own name only if
            // the commit goes through.
            for (const TAnexosDivida &divida : anexos)
                for (const auto &[nome, pdf] : divida.Arquivos)
                    GravarArquivoComUnidade(transacao, pasta.filePath(nome), pdf);
        }
        transacao.Confirmar();
    }
    // The calculator is closed after the commit, and its log is then handed to the caller together
    // with the result.
    if (guias) {
        guias->FinalizarCalculo();
        resultado.FalhasGuias = guias->Log();
    }
    AuditarAcessoNoPrograma(QString::fromLatin1(chaveGerenciaProtesto),
                            QStringLiteral("Gerou arquivo do protesto de ID [%1]").arg(lote));
    // A lot id here means some debts were left out although the file was generated, so the message
    // also lists them with their reasons.
    if (resultado.LoteErro != 0) {
        resultado.Titulo = QStringLiteral("Gerar Lote");
        resultado.Mensagem = QStringLiteral("Arquivo gerado, mas haviam dívidas que possuíam inconsistência de "
                                            "endereço e foram movidas para um novo lote de protesto (situação Erro).")
            + ListaRecusadas(resultado.Recusadas);
    } else {
        resultado.Titulo = TituloGerar;
        resultado.Mensagem = QStringLiteral("Arquivo gerado com sucesso!");
    }
    return resultado;
}
