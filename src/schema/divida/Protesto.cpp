/*
 * Builds the database side of debt protest: the batch table KOLT_PROTESTO, two code tables, the
 * line table KOLT_PROTESTO_DIVIDA that ties a debt and a person to a batch, and a dictionary field
 * showing a debt's protest state. CriarTabelasProtesto makes the tables first, because the field's
 * query reads the line table. The constant arrays feed the code tables through
 * InserirDadosAcessorios. Creations are guarded and codes are matched by key, so the whole
 * sequence can run again after being cut short.
 */
#include "PassosKOLT.h"

#include "Banco.h"
#include "CatalogoBanco.h"

// Step 9.120: the protest of debts at the notaries' protest centre, its
// tables and the codes the centre answers with.

namespace {

// The code is text because the list mixes digits and letters. It becomes the one-character key
// CD_OCORRENCIA_TP, so a new code must be a single character, and a repeated one would overwrite
// the earlier description.
struct TCodigoOcorrenciaProtesto {
    const char *Codigo;
    const char *Descricao;
};

// What happened to a title at the notary.
const TCodigoOcorrenciaProtesto protesto_Ocorrencias[] = {
    {"1", "Pago."},
    {"2", "Protestado."},
    {"3", "Retirado."},
    {"4", "Sustado."},
    {"5", "Devolvido pelo Cartório por irregularidade – Sem custas. Quando o cartório não cobrar custas quando da devolução do título por irregularidade."},
    {"6", "Devolvido pelo Cartório por irregularidade – Com custas."},
    {"7", "Liquidação em Condicional -  Utilizada para os títulos liquidados em Cartório com cheque do próprio devedor – Esta ocorrência é utilizada apenas para os cartórios que repassam ao banco o cheque do próprio devedor."},
    {"8", "Título Aceito – Utilizado para Letras de Câmbio e Duplicatas,  para aceite do sacado."},
    {"9", "Edital, apenas nos Estados da Bahia e Rio de Janeiro."},
    {"A", "Protesto do banco cancelado"},
    {"B", "Protesto já efetuado"},
    {"C", "Protesto por edital"},
    {"D", "Retirada por edital"},
    {"E", "Protesto de terceiro cancelado"},
    {"G", "Sustado Definitivo"},
    {"I", "Emissão da 2ª via do Instrumento do Protesto"},
    {"J", "Cancelamento já efetuado anteriormente"},
    {"X", "Cancelamento não efetuado"},
};

// The code becomes the key ID_ERRO_TP, so the order of the array does not matter. A line of
// KOLT_PROTESTO_DIVIDA can point at up to five of these.
struct TCodigoErroProtesto {
    int Codigo;
    // Has to fit the 70 characters of DS_ERRO_TP, far fewer than the 255 allowed to an occurrence
    // description.
    const char *Descricao;
};

// The irregularities the protest centre finds in a title.
const TCodigoErroProtesto protesto_Erros[] = {
    {1, "Data da apresentação inferior à data de vencimento."},
    {2, "Falta de comprovante da prestação de serviço."},
    {3, "Nome do sacado incompleto/incorreto."},
    {4, "Nome do cedente incompleto/incorreto."},
    {5, "Nome do sacador incompleto/incorreto."},
    {6, "Endereço do sacado insuficiente."},
    {7, "CNPJ/CPF do sacado inválido/incorreto."},
    {8, "CNPJ/CPF incompatível c/ o nome do sacado/sacador/avalista"},
    {9, "CNPJ/CPF do sacado incompatível com o tipo de documento."},
    {10, "CNPJ/CPF do sacador incompatível com a espécie."},
    {11, "Título aceito sem a assinatura do sacado."},
    {12, "Título aceito rasurado ou rasgado."},
    {13, "Título aceito – falta título (ag ced: enviar)."},
    {14, "CEP incorreto."},
    {15, "Praça de pagamento incompatível com endereço."},
    {16, "Falta número do título."},
    {17, "Título sem endosso do cedente ou irregular."},
    {18, "Falta data de emissão do título."},
    {19, "Título aceito: valor por extenso diferente do valor por numérico."},
    {20, "Data de emissão posterior ao vencimento."},
    {21, "Espécie inválida para protesto."},
    {22, "CEP do sacado incompatível com a praça de protesto."},
    {23, "Falta espécie do título."},
    {24, "Saldo maior que o valor do título."},
    {25, "Tipo de endosso inválido."},
    {26, "Devolvido por ordem judicial"},
    {27, "Dados do título não conferem com disquete"},
    {28, "Sacado e Sacador/Avalista são a mesma pessoa"},
    {29, "Corrigir a espécie do título"},
    {30, "Aguardar um dia útil após o vencimento para protestar"},
    {31, "Data do vencimento rasurada"},
    {32, "Vencimento – extenso não confere com número"},
    {33, "Falta data de vencimento no título"},
    {34, "DM/DMI sem comprovante autenticado ou declaração"},
    {35, "Comprovante ilegível para conferência e microfilmagem"},
    {36, "Nome solicitado não confere com emitente ou sacado"},
    {37, "Confirmar se são 2 emitentes. Se sim, indicar os dados dos 2"},
    {38, "Endereço do sacado igual ao do sacador ou do portador"},
    {39, "Endereço do apresentante incompleto ou não informado"},
    {40, "Rua / Número inexistente no endereço"},
    {41, "Informar a qualidade do endosso (M ou T)"},
    {42, "Falta endosso do favorecido para o apresentante"},
    {43, "Data da emissão rasurada"},
    {44, "Protesto de cheque proibido – motivo 20/25/28/30 ou 35"},
    {45, "Falta assinatura do emitente no cheque"},
    {46, "Endereço do emitente no cheque igual ao do banco sacado"},
    {47, "Falta o motivo da devolução no cheque ou motivo ilegível"},
    {48, "Falta assinatura do sacador no título"},
    {49, "Nome do apresentante não informado/incompleto/incorreto"},
    {50, "Erro de preenchimento do título"},
    {51, "Título com direito de regresso vencido"},
    {52, "Título apresentado em duplicidade"},
    {53, "Título já protestado"},
    {54, "Letra de Câmbio vencida – falta aceite do sacado"},
    {55, "Título – falta tradução por tradutor público"},
    {56, "Falta declaração de saldo assinada no título"},
    {57, "Contrato de Câmbio – falta conta gráfica"},
    {58, "Ausência do Documento Físico"},
    {59, "Sacado Falecido."},
    {60, "Sacado Apresentou Quitação do Título"},
    {61, "Título de outra jurisdição territorial"},
    {62, "Título com emissão anterior à concordata do sacado"},
    {63, "Sacado consta na lista de falência"},
    {64, "Apresentante não aceita publicação de edital"},
    {65, "Dados do sacador em branco ou inválido"},
    {66, "Titulo sem autorização para protesto por edital"},
    {67, "Valor divergente entre o título e o comprovante "},
    {68, "Condomínio não pode ser protestado para fins falimentares"},
};

// Batch, error codes and occurrence codes come first, since the debt line refers to all three.
// UVE_USUARIOS, KOLT_LDIVIDA and ROJ_PESSOA are referenced but not created here, so they must
// exist beforehand.
void protesto_Tabelas()
{
    CriarGeneratorKOLT(QStringLiteral("KOLT_PROTESTO_G01"));
    // TipoTextoKOLT supplies the type of ARQUIVO, which the servers name differently. TP_LOTE
    // falls to 0 when an insert leaves it out, while ID_PROTESTO, ID_BANCO and CONTA have no
    // default and must be given.
    CriarTabelaKOLT(QStringLiteral("KOLT_PROTESTO"),
                    QStringLiteral("CREATE TABLE KOLT_PROTESTO (ID_PROTESTO INTEGER NOT NULL, ID_SEQUENCIA INTEGER, "
                                   "ID_BANCO INTEGER NOT NULL, ID_LOTE INTEGER, CONTA VARCHAR(10) NOT NULL, "
                                   "DATA TIMESTAMP, ID_USUARIO INTEGER, ARQUIVO %1, TP_LOTE SMALLINT DEFAULT 0 NOT NULL, "
                                   "CONSTRAINT KOLT_PROTESTO_PK PRIMARY KEY (ID_PROTESTO))")
                        .arg(TipoTextoKOLT()));
    CriarForeignKeyKOLT(QStringLiteral("KOLT_PROTESTO"), QStringLiteral("ID_USUARIO"), QStringLiteral("KOLT_PROTESTO_FK01"),
                        QStringLiteral("UVE_USUARIOS"), QStringLiteral("CODIGO_USUARIO"));
    CriarTabelaKOLT(QStringLiteral("KOLT_PROTESTO_ERRO_TP"),
                    QStringLiteral("CREATE TABLE KOLT_PROTESTO_ERRO_TP (ID_ERRO_TP INTEGER NOT NULL, DS_ERRO_TP VARCHAR(70), "
                                   "CONSTRAINT KOLT_PROTESTO_ERRO_TP_PK PRIMARY KEY (ID_ERRO_TP))"));
    CriarTabelaKOLT(QStringLiteral("KOLT_PROTESTO_OCORRENCIA_TP"),
                    QStringLiteral("CREATE TABLE KOLT_PROTESTO_OCORRENCIA_TP (CD_OCORRENCIA_TP CHAR(1) NOT NULL, "
                                   "DS_OCORRENCIA_TP VARCHAR(255) NOT NULL, "
                                   "CONSTRAINT KOLT_PROTESTO_OCORRENCIA_TP_PK PRIMARY KEY (CD_OCORRENCIA_TP))"));
    // Runs whether or not the code tables are new, since the results of CriarTabelaKOLT are not
    // looked at: a run cut after the tables were created still gets its codes.
    TransacaoPasso([] {
        TConsulta ocorrencia(AliasPadrao);
        // MATCHING on the key turns a repeat into an update: with code 2 already stored, a second
        // run rewrites its description instead of failing on the primary key. Codes in the table
        // that the array lacks stay as they are.
        ocorrencia.Preparar(QStringLiteral("$$update_or_insert(INTO KOLT_PROTESTO_OCORRENCIA_TP (CD_OCORRENCIA_TP, "
                                           "DS_OCORRENCIA_TP) VALUES (:ID, :DS) MATCHING (CD_OCORRENCIA_TP))$$"));
        // The codes are plain ASCII, so Latin-1 reads them exactly; the descriptions hold accents
        // and dashes in UTF-8, which the same call would garble.
        for (const TCodigoOcorrenciaProtesto &codigo : protesto_Ocorrencias)
            InserirDadosAcessorios(ocorrencia, QString::fromLatin1(codigo.Codigo), QString::fromUtf8(codigo.Descricao));
        TConsulta erro(AliasPadrao);
        erro.Preparar(QStringLiteral("$$update_or_insert(INTO KOLT_PROTESTO_ERRO_TP (ID_ERRO_TP, DS_ERRO_TP) "
                                     "VALUES (:ID, :DS) MATCHING (ID_ERRO_TP))$$"));
        for (const TCodigoErroProtesto &codigo : protesto_Erros)
            InserirDadosAcessorios(erro, codigo.Codigo, QString::fromUtf8(codigo.Descricao));
    });

    CriarGeneratorKOLT(QStringLiteral("KOLT_PROTESTO_DIVIDA_G01"));
    // The keys are made when they are missing, whether or not the table was
    // new now: a run cut short after the table is resumed here.
    CriarTabelaKOLT(
        QStringLiteral("KOLT_PROTESTO_DIVIDA"),
        QStringLiteral("CREATE TABLE KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA INTEGER NOT NULL, "
                       "ID_PROTESTO INTEGER NOT NULL, ID_DIVIDA INTEGER NOT NULL, ID_PESSOA INTEGER NOT NULL, "
                       "ID_CARTORIO SMALLINT, CD_PROTOCOLO_CARTORIO VARCHAR(10), TP_OCORRENCIA VARCHAR(1), "
                       "DT_OCORRENCIA TIMESTAMP, DT_PROTESTO TIMESTAMP, VL_CUSTAS_PROTESTO DOUBLE PRECISION, "
                       "VL_CUSTAS_CARTORIO DOUBLE PRECISION, VL_DESPESAS DOUBLE PRECISION, "
                       "VL_TITULO DOUBLE PRECISION, VL_SALDO DOUBLE PRECISION, VL_DEMAIS_DESPESAS DOUBLE PRECISION, "
                       "DT_CONFIRMACAO TIMESTAMP, DT_RETORNO TIMESTAMP, ID_ERRO_1 SMALLINT, ID_ERRO_2 SMALLINT, "
                       "ID_ERRO_3 SMALLINT, ID_ERRO_4 SMALLINT, ID_ERRO_5 SMALLINT, "
                       "CONSTRAINT KOLT_PROTESTO_DIVIDA_PK PRIMARY KEY (ID_PROTESTO_DIVIDA))"));
    const QString tabela = QStringLiteral("KOLT_PROTESTO_DIVIDA");
    // Deleting a batch deletes its lines with it. This is the one key here given a delete action.
    CriarForeignKeyKOLT(tabela, QStringLiteral("ID_PROTESTO"), QStringLiteral("KOLT_PROTESTO_DIVIDA_FK01"),
                        QStringLiteral("KOLT_PROTESTO"), QStringLiteral("ID_PROTESTO"), QStringLiteral("ON DELETE CASCADE"));
    CriarForeignKeyKOLT(tabela, QStringLiteral("ID_DIVIDA"), QStringLiteral("KOLT_PROTESTO_DIVIDA_FK02"),
                        QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000"));
    CriarForeignKeyKOLT(tabela, QStringLiteral("ID_PESSOA"), QStringLiteral("KOLT_PROTESTO_DIVIDA_FK03"),
                        QStringLiteral("ROJ_PESSOA"), QStringLiteral("ID_PESSOA"));
    // A null TP_OCORRENCIA passes this key, so a line can be stored before it has an occurrence; a
    // filled one must exist in the table of codes loaded above.
    CriarForeignKeyKOLT(tabela, QStringLiteral("TP_OCORRENCIA"), QStringLiteral("KOLT_PROTESTO_DIVIDA_FK04"),
                        QStringLiteral("KOLT_PROTESTO_OCORRENCIA_TP"), QStringLiteral("CD_OCORRENCIA_TP"));
    // The key numbers go on from FK04: erro 1 gives ID_ERRO_1 and FK05, erro 5 gives ID_ERRO_5 and
    // FK09. Width 2 with a zero fill keeps the two-digit form of the names above.
    for (int erro = 1; erro <= 5; ++erro)
        CriarForeignKeyKOLT(tabela, QStringLiteral("ID_ERRO_%1").arg(erro),
                            QStringLiteral("KOLT_PROTESTO_DIVIDA_FK%1").arg(erro + 4, 2, 10, QLatin1Char('0')),
                            QStringLiteral("KOLT_PROTESTO_ERRO_TP"), QStringLiteral("ID_ERRO_TP"));
}

// The protest situation of a debt, as a field of the debt register.
void protesto_CampoDicionario()
{
    TransacaoPasso([] {
        // Uses the same mixed-case table name that the INSERT stores. A field already there is
        // kept even if its query differs, so editing the text below does not reach a base that has
        // D077.
        if (ExisteCampoDicDados(AliasPadrao, QStringLiteral("KOLT_LDivida"), QStringLiteral("D077"))) {
            RegistrarAlteracaoIgnorada(QStringLiteral("CampoDicionario"), QStringLiteral("KOLT_LDIVIDA.D077"),
                                       TAlteracaoIgnorada::TMotivo::Existe);
            return;
        }
        // The LEFT JOIN keeps the row when the debt has no protest line, which gives the null
        // ID_DIVIDA read as "Sem Protesto". With a line, a null DT_RETORNO gives "Aguardando
        // Protesto" and a filled one "Protestada". Moving the :D000 condition to a WHERE would
        // drop the unmatched row and lose the first answer.
        const QString consulta = QStringLiteral(
            ";PROTESTO;\r\n"
            "SELECT IIF(P.ID_DIVIDA IS NULL, \"Sem Protesto\", IIF(P.DT_RETORNO IS NULL, \"Aguardando Protesto\", "
            "\"Protestada\")) AS PROTESTO FROM UVE_CLIENTES LEFT JOIN KOLT_PROTESTO_DIVIDA P ON (P.ID_DIVIDA = :D000)");
        // The query goes in as a bound value, so its quotes, its line breaks and the text :D000
        // are stored as they stand and are not taken for a parameter of this INSERT.
        ComandoKOLT(QStringLiteral("INSERT INTO UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, MODULO, DESCRICAO_CAMPO, TIPO, "
                                   "TAMANHO, DECIMAIS, TIPO_DADO, TABELA_EXTERNA, EXPORTAVEL, OBRIGATORIO, TE_PARAMETROS) "
                                   "VALUES ('KOLT_LDivida', 'D077', 'KOLT', 'Protesto', 'C', 20, 0, 4, 'SQL', 'N', 'N', "
                                   ":TE_PARAMETROS)"),
                    {{QStringLiteral("TE_PARAMETROS"), consulta}});
    });
}

} // namespace

// The caller must have prepared the statement with parameters named ID and DS, whatever the
// columns are called, and must hold the transaction. codigo is a QVariant so that one routine
// serves both the text codes and the integer ones.
void InserirDadosAcessorios(TConsulta &consulta, const QVariant &codigo, const QString &descricao)
{
    consulta.Vincular(QStringLiteral("ID"), codigo);
    consulta.Vincular(QStringLiteral("DS"), descricao);
    consulta.Executar();
}

// An exception while the tables are made skips the second call, so this function does not register
// the field ahead of the table its query reads.
void CriarTabelasProtesto()
{
    protesto_Tabelas();
    protesto_CampoDicionario();
}
