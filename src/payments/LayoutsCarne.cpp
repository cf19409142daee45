/*
 * Keeps the carnê print layouts of one module in UVE_LAYOUT_CARNES and turns a stored document
 * into pages. A document enters by Importar or GravarRelatorio, is read back by Relatorio, and
 * goes on to a file or to the print engine. Changes and exports check the user's right first,
 * while listing and preparing pages do not. Writes do not refresh the open list, so AbrirLista has
 * to follow them. PrepararConjuntos fills the session and parameter data sets, but Preparar prints
 * only the sets handed to it, so the caller must include them.
 */
#include "LayoutsCarne.h"

#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "FuncoesDB.h"
#include "GerenciaLayouts.h"
#include "Info.h"
#include "LayoutDocumento.h"
#include "ParserRegFunc.h"
#include "RelatorioLayout.h"
#include "TrocaLayouts.h"

#include <QFile>

namespace {

const QString laycar_Atencao = QStringLiteral("Atenção!!!");
// Salvar and Copiar cut a longer description to this length instead of refusing it.
constexpr int laycar_TamanhoDescricao = 40;

// Preparar registers these names in the parser of each report it builds, so that the expressions
// of a layout can call them. The list is built once, on the first call.
const QStringList &laycar_Funcoes()
{
    static const QStringList funcoes{QStringLiteral("AnosAcordo"), QStringLiteral("Linha033"), QStringLiteral("Barra033"),
                                     QStringLiteral("Numero033")};
    return funcoes;
}

} // namespace

// Only describes the list; no query runs until AbrirLista. The module code is used exactly as
// given, so it must be the code stored in the MODULO column.
TLayoutsCarne::TLayoutsCarne(const QString &modulo)
    : FModulo(modulo), FLista(QStringLiteral("qryLayouts")), FSessao(QStringLiteral("Tb_ParamSys")),
      FParametros(QStringLiteral("Tb_Parametros"))
{
    FLista.AdicionarCampo(NovoCampo(QStringLiteral("CODIGO"), QMetaType::Int, QStringLiteral("Código"), false));
    FLista.AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Layouts Definidos:")));
    FLista.AdicionarCampo(NovoCampo(QStringLiteral("APLICACAO"), QMetaType::QString, QStringLiteral("Aplicação"), false));
    FLista.DefinirConexao(AliasPadrao);
    // CODIGO breaks the tie between layouts of equal description, which keeps their order the same
    // at every opening.
    FLista.DefinirSQL(QStringLiteral("select CODIGO, DESCRICAO, APLICACAO from UVE_LAYOUT_CARNES where MODULO = :MODULO "
                                     "order by DESCRICAO, CODIGO"));
    FLista.DefinirParametro(QStringLiteral("MODULO"), FModulo);
    FLista.DefinirCamposChave(QStringLiteral("CODIGO"));
}

bool TLayoutsCarne::PodeAlterar()
{
    return Acessos().Conferir(QStringLiteral("KOLT_GERE_CARNE"));
}

// Throws instead of returning a result, so a method is protected by calling it first, before it
// opens a transaction or touches a file.
void TLayoutsCarne::ExigirDireito() const
{
    if (!PodeAlterar())
        throw ERecusa(laycar_Atencao, QStringLiteral("Usuário sem permissão para alterar os layouts de carnê."));
}

void TLayoutsCarne::AbrirLista()
{
    // The position has to be taken before the list is closed. On the first opening there is none,
    // and after a deletion the old one may no longer be valid, so it is restored only when the
    // check accepts it.
    const TMarcador marcador = FLista.Ativo() ? FLista.Marcador() : TMarcador();
    FLista.Fechar();
    FLista.Abrir();
    if (FLista.MarcadorValido(marcador))
        FLista.IrParaMarcador(marcador);
}

int TLayoutsCarne::Salvar(int codigo, const QString &descricao, const QString &aplicacao)
{
    ExigirDireito();
    // The check trims but the stored text is not trimmed: a description of blanks only is refused,
    // while leading blanks are kept and count towards the 40 characters.
    if (descricao.trimmed().isEmpty())
        throw ERecusa(laycar_Atencao, LayoutSemDescricao());
    TTransacao transacao(AliasPadrao);
    // Both the insert and the update bind these values. CODIGO is left out because its value is
    // only settled in the branches below.
    const TValoresSQL valores{{QStringLiteral("DESCRICAO"), descricao.left(laycar_TamanhoDescricao)},
                              {QStringLiteral("MODULO"), FModulo},
                              {QStringLiteral("APLICACAO"), TextoOuNulo(aplicacao)}};
    // Zero or a negative code means a new layout. The drawn number replaces the parameter, so the
    // return below serves both cases.
    if (codigo <= 0) {
        codigo = ProximoNumeroTravado(AliasPadrao, QStringLiteral("UVE_LAYOUT_CARNES"), QStringLiteral("CODIGO"), false, QString());
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_LAYOUT_CARNES (CODIGO, DESCRICAO, MODULO, APLICACAO) "
                                   "values (:CODIGO, :DESCRICAO, :MODULO, :APLICACAO)"),
                    valores + TValoresSQL{{QStringLiteral("CODIGO"), codigo}});
    } else {
        TConsulta grava(AliasPadrao);
        // The row is found by CODIGO alone and receives this object's module, so the code must be
        // that of one of this module's layouts. RELATORIO is not touched, so the document survives
        // a change of description.
        grava.Preparar(QStringLiteral("update UVE_LAYOUT_CARNES set DESCRICAO = :DESCRICAO, MODULO = :MODULO, "
                                      "APLICACAO = :APLICACAO where CODIGO = :CODIGO"));
        for (const auto &[nome, valor] : valores)
            grava.Vincular(nome, valor);
        grava.Vincular(QStringLiteral("CODIGO"), codigo);
        grava.ExecutarUmaLinha();
    }
    transacao.Confirmar();
    return codigo;
}

void TLayoutsCarne::Excluir(int codigo)
{
    ExigirDireito();
    // The document is a column of the same row, so it is deleted together with the layout.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_LAYOUT_CARNES where CODIGO = :CODIGO"),
                {{QStringLiteral("CODIGO"), codigo}});
}

int TLayoutsCarne::Copiar(int codigo)
{
    ExigirDireito();
    TTransacao transacao(AliasPadrao);
    TConsulta origem(AliasPadrao);
    origem.Preparar(QStringLiteral("select DESCRICAO, APLICACAO, RELATORIO from UVE_LAYOUT_CARNES where CODIGO = :CODIGO"));
    origem.Vincular(QStringLiteral("CODIGO"), codigo);
    origem.Executar();
    if (!origem.Proximo())
        throw EKoltErro(QStringLiteral("O layout %1 não existe mais.").arg(codigo));
    // The prefix takes 9 of the 40 characters, leaving 31 for the original text: a description of
    // 35 characters loses its last 4.
    const QString descricao = (QStringLiteral("Cópia de ") + origem.Valor(0).toString().trimmed()).left(laycar_TamanhoDescricao);
    const QVariant aplicacao = origem.Valor(1);
    const QVariant relatorio = origem.Valor(2);
    const int novo = ProximoNumeroTravado(AliasPadrao, QStringLiteral("UVE_LAYOUT_CARNES"), QStringLiteral("CODIGO"), false, QString());
    // A null is bound as a null of the column's own type, text or bytes. A layout that was never
    // designed therefore gives a copy that was never designed either. The copy is filed under this
    // object's module.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_LAYOUT_CARNES (CODIGO, DESCRICAO, MODULO, APLICACAO, RELATORIO) "
                               "values (:CODIGO, :DESCRICAO, :MODULO, :APLICACAO, :RELATORIO)"),
                {{QStringLiteral("CODIGO"), novo},
                 {QStringLiteral("DESCRICAO"), descricao},
                 {QStringLiteral("MODULO"), FModulo},
                 {QStringLiteral("APLICACAO"), ValorNulo(aplicacao) ? QVariant(QMetaType(QMetaType::QString)) : QVariant(TextoDoCampo(aplicacao))},
                 {QStringLiteral("RELATORIO"), ValorNulo(relatorio) ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(relatorio.toByteArray())}});
    transacao.Confirmar();
    return novo;
}

QByteArray TLayoutsCarne::Relatorio(int codigo) const
{
    const QVariant valor = ValorUnicoSQL(AliasPadrao, QStringLiteral("select RELATORIO from UVE_LAYOUT_CARNES where CODIGO = :CODIGO"),
                                         {{QStringLiteral("CODIGO"), codigo}});
    // A null document becomes an empty array, which Preparar reports as a layout without a design.
    return ValorNulo(valor) ? QByteArray() : valor.toByteArray();
}

// The bytes are not checked here; Importar does that before calling. Any other caller must pass a
// document the engine can read, or the error appears only when Preparar reads it.
void TLayoutsCarne::GravarRelatorio(int codigo, const QByteArray &relatorio)
{
    ExigirDireito();
    TTransacao transacao(AliasPadrao);
    TConsulta grava(AliasPadrao);
    grava.Preparar(QStringLiteral("update UVE_LAYOUT_CARNES set RELATORIO = :RELATORIO, MODULO = :MODULO where CODIGO = :CODIGO"));
    grava.Vincular(QStringLiteral("RELATORIO"), relatorio);
    grava.Vincular(QStringLiteral("MODULO"), FModulo);
    grava.Vincular(QStringLiteral("CODIGO"), codigo);
    grava.ExecutarUmaLinha();
    transacao.Confirmar();
}

void TLayoutsCarne::Exportar(int codigo, const QString &arquivo) const
{
    ExigirDireito();
    // The right is required although the database is not changed. For a layout never designed, the
    // content handed to the file is empty.
    GravarArquivoInteiro(arquivo, Relatorio(codigo));
}

void TLayoutsCarne::Importar(int codigo, const QString &arquivo)
{
    ExigirDireito();
    // The order matters: the file is read and parsed before anything is written, so a bad file
    // leaves the stored document as it was. The parsed result is dropped and the original bytes
    // are stored.
    const QByteArray bytes = LerArquivoExterno(arquivo, TamanhoMaximoLayout, QStringLiteral("arquivos de layout"));
    TLayoutDocumento::Ler(bytes);   // refuses anything that is not a layout of the engine's format
    GravarRelatorio(codigo, bytes);
}

TPaginasPreparadas TLayoutsCarne::Preparar(int codigo, const QList<std::pair<QString, TConjuntoDados *>> &conjuntos) const
{
    const QByteArray bytes = Relatorio(codigo);
    // Tested before parsing, so the user is told that the layout has no design instead of getting
    // a format error.
    if (bytes.isEmpty())
        throw ERecusa(laycar_Atencao, QStringLiteral("Não existe Leiaute Cadastrado"));
    TRelatorioLayout relatorio(TLayoutDocumento::Ler(bytes));
    // The functions and data sets must be in place before PrepararPaginas, which evaluates the
    // layout against them. The data sets still belong to the caller and must stay alive during
    // this call.
    for (const QString &funcao : laycar_Funcoes())
        ParserAddFunction(relatorio.Parser(), funcao);
    for (const auto &[nome, dados] : conjuntos)
        relatorio.AdicionarDados(nome, dados);
    return relatorio.PrepararPaginas();
}

// The session record and the module's parameters of the current
// competence, one record each.
void TLayoutsCarne::PrepararConjuntos()
{
    // Closing and removing the fields first allows repeated calls: each one rebuilds both sets
    // from the current session.
    FSessao.Fechar();
    FSessao.RemoverCampos();
    // This one list both defines the fields and fills them, so a new session value needs only a
    // new entry here.
    const QList<std::pair<QString, QVariant>> sessao{
        {QStringLiteral("NomeComputador"), Info.NomeComputador},
        {QStringLiteral("Modulo"), Info.Modulo},
        {QStringLiteral("ModuloExtenso"), Info.ModuloExtenso},
        {QStringLiteral("Titulo2"), Info.Titulo2},
        {QStringLiteral("Titulo3"), Info.Titulo3},
        {QStringLiteral("Usuario"), Info.Usuario},
        {QStringLiteral("Codigo_Usuario"), Info.Codigo_Usuario},
        {QStringLiteral("Competencia"), Info.Competencia},
        {QStringLiteral("Competencia_Ant"), Info.Competencia_Ant},
        {QStringLiteral("ClienteExtenso"), Info.Cliente.ClienteExtenso},
        {QStringLiteral("ClienteMunicipio"), Info.Cliente.Municipio},
        {QStringLiteral("ClienteEstado"), Info.Cliente.Estado},
        {QStringLiteral("ClienteSlogan"), Info.Cliente.Slogan},
        {QStringLiteral("ClienteLogotipo"), Info.Cliente.Logotipo},
        {QStringLiteral("SubTitulo"), QString()}};
    // The field's type follows the type the value holds: integers and byte arrays keep theirs, and
    // everything else becomes text.
    for (const auto &[nome, valor] : sessao)
        FSessao.AdicionarCampo(NovoCampo(nome, valor.metaType().id() == QMetaType::Int ? QMetaType::Int
                                                   : valor.metaType().id() == QMetaType::QByteArray ? QMetaType::QByteArray
                                                                                                  : QMetaType::QString,
                                         nome));
    FSessao.CriarDados();
    FSessao.Adicionar();
    for (const auto &[nome, valor] : sessao)
        FSessao.DefinirValor(nome, valor);
    FSessao.Gravar();

    FParametros.Fechar();
    FParametros.RemoverCampos();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select PARAMETRO, TIPO, TAMANHO, VALOR from UVE_PARAMETROS where MODULO = :MODULO "
                                     "and (COMPETENCIA is null or COMPETENCIA = '' or COMPETENCIA = :COMPETENCIA) order by PARAMETRO"));
    consulta.Vincular(QStringLiteral("MODULO"), FModulo);
    // A null text would be bound as an SQL null, which equals nothing in a comparison, so a
    // non-null text is bound in its place.
    consulta.Vincular(QStringLiteral("COMPETENCIA"), Info.Competencia.isNull() ? QStringLiteral("") : Info.Competencia);
    consulta.Executar();
    QList<std::pair<QString, QVariant>> parametros;
    while (consulta.Proximo()) {
        const QString nome = consulta.Valor(0).toString().trimmed();
        if (nome.isEmpty() || FParametros.IndiceCampo(nome) >= 0)
            continue;   // a parameter both without and with the competence: the first read
        const QString tipo = consulta.Valor(1).toString().trimmed();
        // Type "N" gives an integer field: " 12 " is stored as 12, and a text that is not a whole
        // number as 0. Other types keep the value as read.
        const bool inteiro = tipo == QLatin1String("N");
        // Type "B" has a fixed size of 20 whatever TAMANHO says; the others take TAMANHO, or 0
        // when it is not a number.
        TCampo campo = NovoCampo(nome, inteiro ? QMetaType::Int : QMetaType::QString, nome, true,
                                 tipo == QLatin1String("B") ? 20 : consulta.Valor(2).toInt());
        FParametros.AdicionarCampo(campo);
        // The values wait in a list because the record can be created only after all rows have
        // been read and their fields defined.
        parametros.append({nome, inteiro ? QVariant(consulta.Valor(3).toString().trimmed().toInt()) : consulta.Valor(3)});
    }
    FParametros.CriarDados();
    FParametros.Adicionar();
    for (const auto &[nome, valor] : parametros)
        FParametros.DefinirValor(nome, valor);
    FParametros.Gravar();
}
