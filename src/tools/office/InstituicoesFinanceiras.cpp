/*
 * Reads, validates and writes the register of banks and other institutions in UVE_BANCOS.
 * CarregarLista copies the table into a data set in memory and adds bank name, kind, city and
 * state, looked up in the lists from Bancos and Municipios. InstituicaoAtual turns the current row
 * into a record, and Gravar validates that record and inserts or updates it. The table
 * banc_COLUNAS ties column names to record members and drives all these copies, so loading,
 * reading and saving stay in step. Gravar and Excluir write their audit entry before confirming
 * the transaction; the caller reloads the list.
 */
#include "InstituicoesFinanceiras.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesTexto.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QString banc_SQL_LISTA = QStringLiteral("select * from UVE_BANCOS order by BANCO, AGENCIA");
const QString banc_SQL_BANCOS = QStringLiteral(
    "select CHAVE, DESCRICAO from UVE_TABELAS_INTERNAS where TIPO = 'BANCOS' order by CHAVE");
const QString banc_SQL_MUNICIPIOS = QStringLiteral(
    "select CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF from UVE_MUNICIPIOS order by NOME_MUNICIPIO");

// The parameter names must match the Nome entries of banc_COLUNAS, plus REFERENCIAL, because
// Gravar binds by walking that table. A new column needs a place here, in the update below and in
// the table.
const QString banc_SQL_INSERIR = QStringLiteral(
    "insert into UVE_BANCOS (REFERENCIAL, BANCO, AGENCIA, NOME_BANCO, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, "
    "CEP, CODIGO_CIDADE, TELEFONE, FONE_DADOS, FAX, TIPO, EMAIL, SITE) values (:REFERENCIAL, :BANCO, :AGENCIA, "
    ":NOME_BANCO, :ENDERECO, :NUMERO, :COMPLEMENTO, :BAIRRO, :CEP, :CODIGO_CIDADE, :TELEFONE, :FONE_DADOS, "
    ":FAX, :TIPO, :EMAIL, :SITE)");
// Takes the same 16 parameters as the insert, so one loop of bindings serves both. REFERENCIAL
// appears only in the WHERE and is never changed.
const QString banc_SQL_ALTERAR = QStringLiteral(
    "update UVE_BANCOS set BANCO = :BANCO, AGENCIA = :AGENCIA, NOME_BANCO = :NOME_BANCO, ENDERECO = :ENDERECO, "
    "NUMERO = :NUMERO, COMPLEMENTO = :COMPLEMENTO, BAIRRO = :BAIRRO, CEP = :CEP, CODIGO_CIDADE = :CODIGO_CIDADE, "
    "TELEFONE = :TELEFONE, FONE_DADOS = :FONE_DADOS, FAX = :FAX, TIPO = :TIPO, EMAIL = :EMAIL, SITE = :SITE "
    "where REFERENCIAL = :REFERENCIAL");

const QString banc_CHAVE_GERENCIA = QStringLiteral("UVE_GERI_BANCOS");

// The stored text columns, in the order of TInstituicaoFinanceira, with
// their lengths.
struct banc_TColuna
{
    // Column name, used as field name and as SQL parameter alike.
    const char *Nome;
    // Pointer to the record's member, so that a loop can read or write instituicao.*Membro without
    // naming each field.
    QString TInstituicaoFinanceira::*Membro;
    // Length given to the field of the data set; the save does not use it.
    int Tamanho;
};
const banc_TColuna banc_COLUNAS[] = {
    {"BANCO", &TInstituicaoFinanceira::Banco, 8},
    {"AGENCIA", &TInstituicaoFinanceira::Agencia, 8},
    {"NOME_BANCO", &TInstituicaoFinanceira::NomeBanco, 40},
    {"ENDERECO", &TInstituicaoFinanceira::Endereco, 60},
    {"NUMERO", &TInstituicaoFinanceira::Numero, 10},
    {"COMPLEMENTO", &TInstituicaoFinanceira::Complemento, 20},
    {"BAIRRO", &TInstituicaoFinanceira::Bairro, 20},
    {"CEP", &TInstituicaoFinanceira::Cep, 10},
    {"CODIGO_CIDADE", &TInstituicaoFinanceira::CodigoCidade, 7},
    {"TELEFONE", &TInstituicaoFinanceira::Telefone, 20},
    {"FONE_DADOS", &TInstituicaoFinanceira::FoneDados, 20},
    {"FAX", &TInstituicaoFinanceira::Fax, 20},
    {"TIPO", &TInstituicaoFinanceira::Tipo, 1},
    {"EMAIL", &TInstituicaoFinanceira::Email, 60},
    {"SITE", &TInstituicaoFinanceira::Site, 60},
};

// The grid shows bank code, branch, name, contact, kind, city and state.
QString banc_Rotulo(const QString &nome)
{
    // Columns without an entry use their own name as caption; of the stored ones, those are hidden
    // in the grid.
    static const QHash<QString, QString> rotulos = {
        {QStringLiteral("BANCO"), QStringLiteral("Cod./Banco")},
        {QStringLiteral("AGENCIA"), QStringLiteral("Agência")},
        {QStringLiteral("NOME_BANCO"), QStringLiteral("Descrição da Agência")},
        {QStringLiteral("FONE_DADOS"), QStringLiteral("Contato")},
    };
    return rotulos.value(nome, nome);
}

int banc_Largura(const QString &nome)
{
    // Columns without an entry get 0, the default value of the hash.
    static const QHash<QString, int> larguras = {
        {QStringLiteral("BANCO"), 9},       {QStringLiteral("AGENCIA"), 8},  {QStringLiteral("NOME_BANCO"), 24},
        {QStringLiteral("FONE_DADOS"), 14}, {QStringLiteral("TIPO_TEXTO"), 7}, {QStringLiteral("CIDADE"), 16},
        {QStringLiteral("ESTADO"), 6},
    };
    return larguras.value(nome);
}

// Picks the stored columns shown in the grid. TIPO and CODIGO_CIDADE stay hidden because the
// derived TIPO_TEXTO, CIDADE and ESTADO are shown in their place.
bool banc_ColunaDaGrade(const QString &nome)
{
    return nome == QLatin1String("BANCO") || nome == QLatin1String("AGENCIA") || nome == QLatin1String("NOME_BANCO")
           || nome == QLatin1String("FONE_DADOS");
}

} // namespace

void TCadastroBancos::CarregarLista(TConjuntoDados &dados)
{
    // Both lookups are read once into hashes, so filling the rows needs no further query for each
    // institution. If a code came twice, the later entry would win.
    QHash<QString, QString> nomesBancos;
    for (const auto &banco : Bancos())
        nomesBancos.insert(banco.first, banco.second);
    QHash<QString, TMunicipio> municipios;
    for (const TMunicipio &municipio : Municipios())
        municipios.insert(municipio.Codigo, municipio);

    // The set is closed and its fields removed first, so that the same set can be loaded again
    // without doubling its columns.
    dados.Fechar();
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial"), false));
    for (const banc_TColuna &coluna : banc_COLUNAS) {
        const QString nome = QString::fromLatin1(coluna.Nome);
        dados.AdicionarCampo(NovoCampo(nome, QMetaType::QString, banc_Rotulo(nome), banc_ColunaDaGrade(nome),
                                        coluna.Tamanho, banc_Largura(nome)));
    }
    // The fields from here to ESTADO are not columns of UVE_BANCOS; the loop below fills them.
    // RAZAO_SOCIAL is carried along but not shown.
    dados.AdicionarCampo(NovoCampo(QStringLiteral("RAZAO_SOCIAL"), QMetaType::QString, QStringLiteral("Razão Social"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TIPO_TEXTO"), QMetaType::QString, QStringLiteral("Tipo"), true, 0,
                                    banc_Largura(QStringLiteral("TIPO_TEXTO"))));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CIDADE"), QMetaType::QString, QStringLiteral("Cidade"), true, 0,
                                    banc_Largura(QStringLiteral("CIDADE"))));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ESTADO"), QMetaType::QString, QStringLiteral("Estado"), true, 0,
                                    banc_Largura(QStringLiteral("ESTADO"))));
    dados.DefinirCamposChave(QStringLiteral("REFERENCIAL"));
    // Comes after the fields and the key are defined, since the set in memory is created from
    // them.
    dados.CriarDados();

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(banc_SQL_LISTA);
    consulta.Executar();
    // Holds the attached controls still while the rows are added. It lives until the method ends,
    // also by an exception, and so covers the return to the first row.
    const TControlesDesabilitados desabilitados(dados);
    while (consulta.Proximo()) {
        dados.Adicionar();
        dados.DefinirValor(QStringLiteral("REFERENCIAL"), consulta.Valor(QStringLiteral("REFERENCIAL")));
        for (const banc_TColuna &coluna : banc_COLUNAS) {
            const QString nome = QString::fromLatin1(coluna.Nome);
            dados.DefinirValor(nome, consulta.Valor(nome));
        }
        const QString tipo = consulta.Valor(QStringLiteral("TIPO")).toString();
        // An unknown or empty city code gives a default TMunicipio, so the row is kept with its
        // city and state blank. A bank code without a match likewise leaves RAZAO_SOCIAL empty.
        const TMunicipio municipio = municipios.value(consulta.Valor(QStringLiteral("CODIGO_CIDADE")).toString().trimmed());
        dados.DefinirValor(QStringLiteral("RAZAO_SOCIAL"),
                           nomesBancos.value(consulta.Valor(QStringLiteral("BANCO")).toString()));
        // "B" reads as "Banco" and "O" as "Outros"; other values show nothing.
        dados.DefinirValor(QStringLiteral("TIPO_TEXTO"), tipo == QLatin1String("B")   ? QStringLiteral("Banco")
                                                         : tipo == QLatin1String("O") ? QStringLiteral("Outros")
                                                                                      : QString());
        dados.DefinirValor(QStringLiteral("CIDADE"), municipio.Nome);
        dados.DefinirValor(QStringLiteral("ESTADO"), municipio.Estado);
        dados.Gravar();
    }
    // Adding rows leaves the set on the last one; the list should open at the top.
    dados.Primeiro();
}

// Gives out the very query CarregarLista uses, so a caller gets the same rows in the same order,
// without the derived columns.
QString TCadastroBancos::SQLLista()
{
    return banc_SQL_LISTA;
}

// Needs a set filled by CarregarLista, whose fields carry the names of banc_COLUNAS. Null columns
// become empty strings, and the derived fields are not copied.
TInstituicaoFinanceira TCadastroBancos::InstituicaoAtual(const TConjuntoDados &dados)
{
    TInstituicaoFinanceira instituicao;
    instituicao.Referencial = dados.Valor(QStringLiteral("REFERENCIAL")).toInt();
    for (const banc_TColuna &coluna : banc_COLUNAS)
        instituicao.*coluna.Membro = dados.Valor(QString::fromLatin1(coluna.Nome)).toString();
    return instituicao;
}

// Pairs of code and description, in the order of the code. CarregarLista uses the first as key for
// the second.
QList<QPair<QString, QString>> TCadastroBancos::Bancos()
{
    QList<QPair<QString, QString>> bancos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(banc_SQL_BANCOS);
    consulta.Executar();
    while (consulta.Proximo())
        bancos.append({consulta.Valor(0).toString(), consulta.Valor(1).toString()});
    return bancos;
}

QList<TCadastroBancos::TMunicipio> TCadastroBancos::Municipios()
{
    QList<TMunicipio> municipios;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(banc_SQL_MUNICIPIOS);
    consulta.Executar();
    // The braces fill TMunicipio by position, so the order of the columns in banc_SQL_MUNICIPIOS
    // must follow the order of its members.
    while (consulta.Proximo())
        municipios.append({consulta.Valor(0).toString(), consulta.Valor(1).toString(), consulta.Valor(2).toString()});
    return municipios;
}

const QString TCadastroBancos::TituloValidacao = QStringLiteral("Validação de Campos");

void TCadastroBancos::Validar(const TInstituicaoFinanceira &instituicao)
{
    // The checks throw at the first failure, so one problem is reported at a time, in this order.
    // The exception carries the field concerned besides the message. Kind and bank are required;
    // branch, postal code and e-mail are checked only when filled in.
    if (instituicao.Tipo.trimmed().isEmpty())
        throw EInstituicaoRecusada(TCampoInstituicao::Tipo, QStringLiteral("Você deve indicar o Tipo de Instituição."));
    // A row without its bank, or with letters in its branch or postal code,
    // is of no use to the remittance files that read it.
    if (instituicao.Banco.trimmed().isEmpty())
        throw EInstituicaoRecusada(TCampoInstituicao::Banco, QStringLiteral("Você deve indicar o Banco."));
    // One to six digits, then optionally a hyphen and one check character, a digit or X: "0230-1"
    // and "0230" pass, "02301-" and "1234567" do not. The longest form, 6 + 1 + 1, is exactly the
    // 8 characters of the column.
    static const QRegularExpression agencia(QStringLiteral("^\\d{1,6}(-[0-9Xx])?$"));
    if (!instituicao.Agencia.trimmed().isEmpty() && !agencia.match(instituicao.Agencia.trimmed()).hasMatch())
        throw EInstituicaoRecusada(TCampoInstituicao::Agencia,
                                   QStringLiteral("Agência inválida! Informe somente números, com o dígito após o "
                                                  "hífen quando houver (ex.: 0230-1)."));
    // Eight digits with an optional hyphen after the fifth: "01310-100" and "01310100" pass,
    // "0131-0100" does not. The anchors refuse text around the number.
    static const QRegularExpression cep(QStringLiteral("^\\d{5}-?\\d{3}$"));
    if (!instituicao.Cep.trimmed().isEmpty() && !cep.match(instituicao.Cep.trimmed()).hasMatch())
        throw EInstituicaoRecusada(TCampoInstituicao::Cep,
                                   QStringLiteral("CEP inválido! Informe os 8 dígitos no formato 00000-000."));
    if (!instituicao.Email.trimmed().isEmpty() && !ValidarEmail(instituicao.Email.trimmed()))
        throw EInstituicaoRecusada(TCampoInstituicao::Email, QStringLiteral("Estrutura de E-Mail inválido!"));
}

void TCadastroBancos::Gravar(TInstituicaoFinanceira &instituicao)
{
    // Runs before the transaction opens, so a refused record touches neither the database nor the
    // generator.
    Validar(instituicao);

    // Referencial 0 marks a record not yet stored; it chooses the statement, the source of the
    // number and the audit text.
    const bool nova = instituicao.Referencial == 0;
    TTransacao transacao(AliasPadrao);
    const int referencial = nova ? static_cast<int>(getGeneratorValor(QStringLiteral("UVE_BANCOS_G01"), 1))
                                 : instituicao.Referencial;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(nova ? banc_SQL_INSERIR : banc_SQL_ALTERAR);
    consulta.Vincular(QStringLiteral("REFERENCIAL"), referencial);
    // Binds the members through TextoOuNulo, in the order of the table; the parameters are found
    // by name, so that order does not matter to the SQL.
    for (const banc_TColuna &coluna : banc_COLUNAS)
        consulta.Vincular(QString::fromLatin1(coluna.Nome), TextoOuNulo(instituicao.*coluna.Membro));
    try {
        consulta.ExecutarUmaLinha();
    } catch (const EFormaResultado &) {
        // Reached when the statement did not affect exactly one row, as when the institution was
        // deleted after the list was loaded. The technical error becomes advice to the clerk.
        throw EKoltErro(QStringLiteral("A instituição não foi encontrada. Atualize a lista e tente novamente."));
    }
    AuditarAcessoNoPrograma(banc_CHAVE_GERENCIA, (nova ? QStringLiteral("Incluiu") : QStringLiteral("Editou"))
                                          + QStringLiteral(" registro bancário: ") + instituicao.Banco
                                          + QStringLiteral(" |Agência: ") + instituicao.Agencia
                                          + QStringLiteral("        (Cadastro de Instituições Financeiras)"));
    transacao.Confirmar();
    // Set only after Confirmar. If anything above throws, a new record keeps its 0, and another
    // attempt is again an insert, with a fresh number.
    instituicao.Referencial = referencial;
}

// Finds the row by Referencial alone; bank and branch serve only the audit text, so the record
// should be the one read from the list. No validation runs, so a row that Validar would refuse can
// still be deleted.
void TCadastroBancos::Excluir(const TInstituicaoFinanceira &instituicao)
{
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from UVE_BANCOS where REFERENCIAL = :REFERENCIAL"));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), instituicao.Referencial);
    consulta.Executar();
    AuditarAcessoNoPrograma(banc_CHAVE_GERENCIA, QStringLiteral("Exluiu o registro bancário: ") + instituicao.Banco
                                          + QStringLiteral("  |Agência: ") + instituicao.Agencia
                                          + QStringLiteral("   (Cadastro de Instituições Financeiras)"));
    transacao.Confirmar();
}

void TCadastroBancos::AuditarImpressao()
{
    // Printing is recorded under UVE_PESQ_BANCOS and not under the manage key used for changes.
    AuditarAcessoNoPrograma(QStringLiteral("UVE_PESQ_BANCOS"), QStringLiteral("Imprimiu o Relatorio de Bancos "));
}
