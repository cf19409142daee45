#include "ListasReferencia.h"

#include "Banco.h"
#include "Excecoes.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

static void listas_InicializarRecursos()
{
    // The data files are resources of a static library: register them once.
    static const bool registrado = [] {
        Q_INIT_RESOURCE(schema_dados);
        return true;
    }();
    Q_UNUSED(registrado);
}

namespace {

// A list and the statement that inserts one of its rows. The placeholders
// name fields of the file; fields no placeholder names are left out.
struct listas_TLista
{
    const char *Arquivo;
    const char *SQL;
};

const listas_TLista listas_LISTAS[] = {
    // The person register's units and municipalities, keyed by IBGE code.
    {"estados.csv", "insert into ROJ_ESTADO (ID_ESTADO, UF, DS_ESTADO) values (:ID_ESTADO, :UF, :NOME)"},
    // The same states for the suites without a person base of their own.
    {"estados.csv", "insert into UVE_ESTADOS (UF, NOME_ESTADO) values (:UF, :NOME)"},
    {"municipios.csv", "insert into ROJ_MUNICIPIO (ID_MUNICIPIO, DS_MUNICIPIO, ID_ESTADO) "
                       "values (:ID_MUNICIPIO, :NOME, :ID_ESTADO)"},
    // The person register's street types, from the postal service's list;
    // the abbreviation stays in the file, the table has no column for it.
    {"logradouros.csv", "insert into ROJ_TP_LOGRADOURO (ID_TP_LOGRADOURO, DS_TP_LOGRADOURO) "
                        "values (:ID_TP_LOGRADOURO, :NOME)"},
    // Its marital statuses, codes 0 to 5 (a person without one has none).
    {"estados_civis.csv", "insert into ROJ_TP_ESTADO_CIVIL (ID_TP_ESTADO_CIVIL, DS_TP_ESTADO_CIVIL) "
                          "values (:ID_TP_ESTADO_CIVIL, :NOME)"},
    // The bank list of the financial institutions: the internal table BANCOS.
    {"bancos.csv", "insert into UVE_TABELAS_INTERNAS (TIPO, CHAVE, DESCRICAO) values ('BANCOS', :CODIGO, :NOME)"},
    {"tabelas.csv", "insert into UVE_DESCRICAO_TABELAS (TABELA, DESCRICAO) values (:TABELA, :DESCRICAO)"},
    // The data dictionary of the registers the windows list and filter: the
    // table with its key field, and its fields (the grid's and the filter's
    // in order; the steps add and correct some of them).
    {"dicionario_tabelas.csv", "insert into UVE_DICIONARIO_TABELAS (TABELA, DESCRICAO, CAMPO_CHAVE, MODULO) "
                               "values (:TABELA, :DESCRICAO, :CAMPO_CHAVE, :MODULO)"},
    {"dicionario.csv", "insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, MODULO, DESCRICAO_CAMPO, TIPO, TIPO_DADO, "
                       "TAMANHO, DECIMAIS, ORDEM_GRID, ORDEM_FILTRO, APRESENTACAO, OBRIGATORIO, EXPORTAVEL) "
                       "values (:TABELA, :NOME_CAMPO, :MODULO, :DESCRICAO_CAMPO, :TIPO, 0, :TAMANHO, :DECIMAIS, "
                       ":ORDEM_GRID, :ORDEM_FILTRO, :APRESENTACAO, 'N', 'S')"},
    // Descriptive table 1: the kinds of documents lent.
    {"descritivas.csv", "insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) "
                        "values (:ID, :CHAVE, :DESCRICAO, :ATIVA)"},
    // The occurrence types of the debt side's actions, by system code, so
    // that the process dialog has a type to offer for each of them.
    {"tipos_ocorrencia.csv", "insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, ASSUNTO, "
                             "ST_TP_OCORRENCIA, CODSIS, OBRIGATORIO) "
                             "values (:ID_TP_OCORRENCIA, :DESCRICAO, :ASSUNTO, 1, :CODSIS, 'N')"},
    // The default guide layouts (the layouts.csv rows) of the guide windows
    // and of the batch guides.
    {"parametros.csv", "insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, TAMANHO, DECIMAIS, "
                       "VALOR, VISIVEL) values (:MODULO, :PARAMETRO, '', :DESCRICAO, 'N', 10, 0, :VALOR, 'S')"},
    // The agreement type a new agreement is made with (20: the main carnê
    // is of the initial kind), with its own limits: up to 60 instalments of
    // at least the minimum the clerk keeps in the type ("Usar parâmetros
    // especificos").
    {"tipos_acordo.csv", "insert into KOLT_TIPO_CARNE (REFERENCIAL, DESCRICAO, DATA_VALIDADE, USAR_PARAMETROS, MAX_PARC, "
                         "VALOR_MIN_PARC) values (:REFERENCIAL, :DESCRICAO, cast(:DATA_VALIDADE as timestamp), "
                         ":USAR_PARAMETROS, :MAX_PARC, :VALOR_MIN_PARC)"},
};

// The printed layouts a new database starts with, each a file of the
// layouts/ folder in the program's layout format, stored whole in its row.
const char *const listas_LAYOUTS = "layouts.csv";
const char *const listas_SQL_LAYOUTS =
    "insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, APLICACAO, RELATORIO) "
    "values (:REFERENCIAL, :MODULO, :TIPO, :DESCRICAO, :APLICACAO, :RELATORIO)";

// The administration module's municipalities are the same, all in use, its
// own code of a municipality being the IBGE code: copied in one statement,
// which costs far less than a second insert per row.
const QString listas_SQL_MUNICIPIOS_ADMINISTRACAO = QStringLiteral(
    "insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF, ID_MUNICIPIO, ATIVO) "
    "select M.ID_MUNICIPIO, M.DS_MUNICIPIO, E.UF, M.ID_MUNICIPIO, 'S' "
    "from ROJ_MUNICIPIO M join ROJ_ESTADO E on (E.ID_ESTADO = M.ID_ESTADO)");

const QChar listas_SEPARADOR = QLatin1Char(';');

// The lines of a data file, without the line ends; the empty line after the
// last line ends is not one.
QStringList listas_Linhas(const QString &pasta, const QString &arquivo)
{
    listas_InicializarRecursos();
    QFile dados(QDir(pasta).filePath(arquivo));
    if (!dados.open(QIODevice::ReadOnly))
        throw EKoltErro(QStringLiteral("Não foi possível ler a lista de referência %1.").arg(arquivo));
    QStringList linhas = QString::fromUtf8(dados.readAll()).split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.constLast().isEmpty())
        linhas.removeLast();
    for (QString &linha : linhas) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
    }
    return linhas;
}

// Where each placeholder of the statement stands among the fields of the
// header.
QHash<QString, int> listas_Posicoes(const QString &sql, const QStringList &campos, const QString &arquivo)
{
    QHash<QString, int> posicoes;
    for (const QString &nome : NomesParametrosSQL(sql)) {
        const qsizetype posicao = campos.indexOf(nome);
        if (posicao < 0)
            throw EKoltErro(QStringLiteral("Lista de referência %1 sem o campo %2.").arg(arquivo, nome));
        posicoes.insert(nome, int(posicao));
    }
    return posicoes;
}

// An empty field is a null.
QVariant listas_Valor(const QString &campo)
{
    return campo.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(campo);
}

// The values of line i, as many as the header names.
QStringList listas_ValoresDaLinha(const QStringList &linhas, qsizetype i, const QStringList &campos,
                                  const QString &arquivo)
{
    const QStringList valores = linhas.at(i).split(listas_SEPARADOR);
    if (valores.size() != campos.size())
        throw EKoltErro(QStringLiteral("Lista de referência %1, linha %2: %3 campos onde o cabeçalho tem %4.")
                            .arg(arquivo)
                            .arg(i + 1)
                            .arg(valores.size())
                            .arg(campos.size()));
    return valores;
}

void listas_Inserir(const QSqlDatabase &conexao, const QString &pasta, const listas_TLista &lista)
{
    const QString arquivo = QString::fromLatin1(lista.Arquivo);
    const QString sql = QString::fromLatin1(lista.SQL);
    const QStringList linhas = listas_Linhas(pasta, arquivo);
    if (linhas.isEmpty())
        throw EKoltErro(QStringLiteral("Lista de referência %1 sem cabeçalho.").arg(arquivo));
    const QStringList campos = linhas.constFirst().split(listas_SEPARADOR);
    const QHash<QString, int> posicoes = listas_Posicoes(sql, campos, arquivo);

    TConsulta insercao(conexao);
    insercao.Preparar(sql);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QStringList valores = listas_ValoresDaLinha(linhas, i, campos, arquivo);
        for (auto it = posicoes.cbegin(); it != posicoes.cend(); ++it)
            insercao.Vincular(it.key(), listas_Valor(valores.at(it.value())));
        insercao.Executar();
    }
}

QByteArray listas_Layout(const QString &pasta, const QString &arquivo)
{
    QFile layout(QDir(pasta).filePath(QStringLiteral("layouts/") + arquivo));
    if (!layout.open(QIODevice::ReadOnly))
        throw EKoltErro(QStringLiteral("Não foi possível ler o layout %1.").arg(arquivo));
    return layout.readAll();
}

void listas_InserirLayouts(const QSqlDatabase &conexao, const QString &pasta)
{
    const QString arquivo = QString::fromLatin1(listas_LAYOUTS);
    const QStringList linhas = listas_Linhas(pasta, arquivo);
    if (linhas.isEmpty())
        throw EKoltErro(QStringLiteral("Lista de referência %1 sem cabeçalho.").arg(arquivo));
    const QStringList campos = linhas.constFirst().split(listas_SEPARADOR);
    const qsizetype posicaoArquivo = campos.indexOf(QStringLiteral("ARQUIVO"));
    if (posicaoArquivo < 0)
        throw EKoltErro(QStringLiteral("Lista de referência %1 sem o campo ARQUIVO.").arg(arquivo));
    TConsulta insercao(conexao);
    insercao.Preparar(QString::fromLatin1(listas_SQL_LAYOUTS));
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QStringList valores = listas_ValoresDaLinha(linhas, i, campos, arquivo);
        for (const QString &nome : {QStringLiteral("REFERENCIAL"), QStringLiteral("MODULO"), QStringLiteral("TIPO"),
                                    QStringLiteral("DESCRICAO"), QStringLiteral("APLICACAO")}) {
            const qsizetype posicao = campos.indexOf(nome);
            if (posicao < 0)
                throw EKoltErro(QStringLiteral("Lista de referência %1 sem o campo %2.").arg(arquivo, nome));
            insercao.Vincular(nome, listas_Valor(valores.at(posicao)));
        }
        insercao.Vincular(QStringLiteral("RELATORIO"), listas_Layout(pasta, valores.at(posicaoArquivo)));
        insercao.Executar();
    }
}


} // namespace

QString TListasReferencia::Pasta()
{
    return QStringLiteral(":/schema/base/dados");
}

void TListasReferencia::Carregar(const QSqlDatabase &conexao, const QString &pasta)
{
    for (const listas_TLista &lista : listas_LISTAS)
        listas_Inserir(conexao, pasta, lista);
    TConsulta(conexao).ExecutarDireto(listas_SQL_MUNICIPIOS_ADMINISTRACAO);
    listas_InserirLayouts(conexao, pasta);
}

void TListasReferencia::Resumir(QCryptographicHash &resumo, const QString &pasta)
{
    resumo.addData(listas_SQL_MUNICIPIOS_ADMINISTRACAO.toUtf8());
    for (const listas_TLista &lista : listas_LISTAS) {
        resumo.addData(QByteArray(lista.SQL));
        resumo.addData(listas_Linhas(pasta, QString::fromLatin1(lista.Arquivo)).join(QLatin1Char('\n')).toUtf8());
    }
    resumo.addData(QByteArray(listas_SQL_LAYOUTS));
    const QStringList layouts = listas_Linhas(pasta, QString::fromLatin1(listas_LAYOUTS));
    resumo.addData(layouts.join(QLatin1Char('\n')).toUtf8());
    for (qsizetype i = 1; i < layouts.size(); ++i)
        resumo.addData(listas_Layout(pasta, layouts.at(i).section(listas_SEPARADOR, -1)));
}
