#include "RegistroFabricas.h"

#include "AlteracoesPrograma.h"
#include "AreaTrabalho.h"
#include "AtualizaDivida.h"
#include "AtualizacaoBanco.h"
#include "CertificadoProcurador.h"
#include "ConfAcessos.h"
#include "DepositosJudiciais.h"
#include "EditorTextoRico.h"
#include "EventosProcessos.h"
#include "frmConfigEnvioAjuizamento.h"
#include "frmConsultaProcessoESAJ.h"
#include "ServicosPeticionamento.h"
#include "Excecoes.h"
#include "F_Bancos.h"
#include "F_Cad_User.h"
#include "F_Certidao.h"
#include "F_Filtro.h"
#include "F_Geren_Acessos.h"
#include "F_Login.h"
#include "F_MemVisualizador.h"
#include "F_Padrao.h"
#include "F_PesquisaUsuario.h"
#include "F_Principal.h"
#include "F_Processar_Dados.h"
#include "F_Processos.h"
#include "F_Seleciona_Imovel.h"
#include "FerramentasEscritorio.h"
#include "F_SubDic.h"
#include "FactoryUsuario.h"
#include "FerramentasSQL.h"
#include "FuncoesDivida.h"
#include "FuncoesTexto.h"
#include "ImpressaoCertidao.h"
#include "ImprimirCarneEscolha.h"
#include "ImpressaoEscolhida.h"
#include "JanelasAcordos.h"
#include "JanelasAcoesDivida.h"
#include "JanelasExecucaoLotes.h"
#include "JanelasProcessosExecucao.h"
#include "NovoLoteExecucao.h"
#include "frmExecucaoDivida.h"
#include "frmExecucaoLote.h"
#include "JanelasInscricao.h"
#include "JanelasRelatorios.h"
#include "JanelasTroca.h"
#include "F_MostraLivro.h"
#include "JanelasDicionario.h"
#include "JanelasDividas.h"
#include "TelasInscricaoIndividual.h"
#include "ConfiguracaoAjuizamento.h"
#include "TJRJWebService.h"
#include "TJWebService.h"
#include "frmCancelamentoAcordo.h"
#include "JanelasFormula.h"
#include "JanelasImpressao.h"
#include "JanelasImpressaoQt.h"
#include "JanelasLayouts.h"
#include "F_CadastroDA.h"
#include "JanelasOcorrencias.h"
#include "JanelasPagamentos.h"
#include "JanelasPessoas.h"
#include "LinhasFormula.h"
#include "LivroDividaAtiva.h"
#include "ObjetosAcordoKOLT.h"
#include "PaginaWeb.h"
#include "PaginaWebEngine.h"
#include "PaginasDicionario.h"
#include "PaginaPartesProcesso.h"
#include "PartesProcesso.h"
#include "PegarImovel.h"
#include "PegarLivro.h"
#include "PegarPessoa.h"
#include "ProcessoOcorrencia.h"
#include "SeletoresPessoas.h"
#include "ServicoLogin.h"
#include "SeletorBanco.h"
#include "ServicosDicionario.h"
#include "VersoesFormula.h"
#include "dmValoresExecucao.h"
#include "VerificacaoPenhora.h"
#include "frmAcessosDisponiveis.h"
#include "MesclagemPeticao.h"
#include "frmEditorParametros.h"
#include "PeticionamentoIntermediario.h"
#include "IntermediariaPenhora.h"
#include "DialogosQt.h"
#include "F_Relatorio_Texto_Visualizar.h"
#include "ImpressoraBrutaCups.h"
#include "JanelasPeticionamento.h"
#include "frmAjuizamentoEletronico.h"
#include "frmMontagemKitPeticao.h"
#include "JanelasDocumentos.h"
#include "WordPadForm.h"
#include "ModelosGerador.h"
#include "frmIntimacoes.h"
#include "frmPeticionamentoIntermediario.h"
#include "frmPainelSituacional.h"

void RegistrarFabricas(const TVersaoModulo &programa)
{
    // The first paint brings the database to the program's version.
    TFabrica<IAtualizadorBanco>::RegistrarChamada([programa] { AtualizarBancoDoPrograma(programa); });
    // Every window's filter button opens the filter dialog.
    TFabrica<IDialogoFiltro>::RegistrarChamada(&TF_Filtro::Compor);
    // Every register's memory button shows its history here.
    TFabrica<IVisualizadorMemoria>::RegistrarChamada(&TF_MemVisualizador::Exibir);
    // Pages inside windows are embedded browsers.
    TFabrica<ICriadorPaginaWeb>::RegistrarChamada(&CriarPaginaWebEngine);
    // "Exibir SQL Script" of a module window opens the SQL console.
    TFabrica<IConsoleSQL>::RegistrarChamada(&AbrirConsoleSQL);
    // The login window, the password change and the user's granted keys.
    TFabrica<IJanelaLogin>::RegistrarChamada(&TF_Login::Executar);
    TFabrica<ITrocaSenha>::RegistrarChamada(&TF_Cad_User::TrocarSenha);
    TFabrica<IJanelaAcessosDisponiveis>::RegistrarChamada(&MostrarAcessosDisponiveis);
    // The persons' pickers: the person and address windows, the main
    // window's load-all option of its person picker, and the address picker
    // of the data dictionary's pages.
    TFabrica<IJanelaSelecaoPessoa>::Registrar(&CriarJanelaSelecaoPessoa);
    TFabrica<ISeletorImovel>::RegistrarChamada(&TF_Seleciona_Imovel::SelecionaImovel);
    TFabrica<ICarregarTodasPessoas>::RegistrarChamada(&CarregarTodasPessoas);
    TFabrica<ISeletorEndereco>::RegistrarChamada(&SelecionarEnderecoDicionario);
    // Windows below the layouts print with a chosen layout through them, and
    // a sub-dictionary prints its record sheet and its designed reports.
    TFabrica<IImprimirComEscolha>::RegistrarChamada(&ImprimirComLayoutEscolhido);
    TFabrica<IFichaSubDic>::RegistrarChamada(&ImprimirFichaSubDic);
    TFabrica<IRelatorioSubDic>::RegistrarChamada(&ImprimirRelatorioSubDic);
    // The norms and procedures edit their documents in the template editor.
    TFabrica<IEditorTextoRico>::RegistrarChamada(&EditarNoWordPad);
    // Windows below the access windows pick a user in its search window.
    TFabrica<IPesquisaUsuario>::RegistrarChamada([] { return TF_PesquisaUsuario::retornaUsuario(QString()); });
    // Actions that record a process ask for it in the process dialog.
    TFabrica<IJanelaProcesso>::Registrar(&TF_Processos::CriarJanelaProcesso);
    // Every write of a formula's lines keeps a version of them.
    TFabrica<IHistoricoLinhas>::Registrar([] { return std::make_unique<TGravaHistoricoLinhas>(); });
    // The windows the printing engine opens (preview, user parameters,
    // designer, PDF viewer, printer).
    TFabrica<IJanelasImpressao>::Registrar([] { return std::make_unique<TJanelasImpressaoQt>(); });
    // The payment core and the debt register update debts with the
    // agreements' updater.
    TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDivida>(); });
    // The debt register's book picker: the open books of the debt books.
    TFabrica<IPegarLivro>::RegistrarChamada(&TF_MostraLivro::PegaLivro);
    // The petitions attach the certificate of debts the certificate window
    // prints and stores.
    TFabrica<IImprimirCertidao>::RegistrarChamada(&TF_Certidao::ImprimirCertidao);
    // The books window prints a finished book in the book printouts.
    TFabrica<IImprimirLivroDivida>::RegistrarChamada(&ImprimirLivroDividaAtiva);
    // The first paint ends the property revisions whose time is up. A
    // failure (already undone) is shown as any unexpected error and the
    // start goes on: the first paint after the login ends the program on an
    // error of its own steps, and the revisions are tried again next time.
    TFabrica<IFinalizarProcessoRevisao>::RegistrarChamada([] {
        try {
            FinalizarProcessoRevisao();
        } catch (const EKoltErro &erro) {
            TraduzirErro(erro);
        }
    });
    // The main window's work area (desktop shortcuts, notices, support
    // chat) and the main menu's agreement cancellation and individual
    // inscription wizards.
    TFabrica<ICriarAreaTrabalho>::RegistrarChamada(&CriarAreaTrabalho);
    TFabrica<ICancelamentoAcordos>::RegistrarChamada(&AbrirCancelamentoAcordos);
    TFabrica<IInscricaoIndividual>::RegistrarChamada(&AbrirInscricaoIndividual);
    // The carnê search makes its module's printer, and the register's
    // action menu sends its debts to the notice batch.
    TFabrica<ICriarImprimirCarne>::RegistrarChamada(&NovoImprimirCarne);
    TFabrica<INotificarDividasLote>::RegistrarChamada(&NotificarDividasDoCadastro);
    // Agreement cancellations and deposit guides change the debts' paid
    // fractions through the judicial deposits.
    RegistrarDepositoJudicial();
    // The seizure and protest checks the guides and the agreements ask.
    RegistrarVerificacaoPenhora();
    // The agreement calculator, the payments and the deposits read the
    // values of execution processes.
    RegistrarValoresExecucao();
    // The process window asks for the attorney linked to the user.
    RegistrarProcuradorLogado();
    // The debt register opens the new-agreement wizard of the agreements.
    RegistrarAcordoNovo();
    // The register's agreements tab searches and changes agreement carnês.
    RegistrarObjetosAcordoDivida();
    // The staff register picks a signing certificate in the court clients'
    // certificate store.
    TFabrica<ISeletorCertificado>::RegistrarChamada(&TTJWebService::GetSubjectName);
    // Outside São Paulo the filings go to the Rio de Janeiro court's client.
    TFabrica<IClienteTribunalRJ>::RegistrarChamada(&TTJRJWebService::Criar);
    // The debt register's "Preparar Lote" and the agreement cancellation's
    // new batch open the execution batch windows.
    TFabrica<IAjuizarDividas>::RegistrarChamada(&TfrmExecucaoDivida::Ajuizar);
    TFabrica<INovoLoteExecucao>::RegistrarChamada(&TfrmExecucaoLote::Executar);
    TFabrica<ISeletorBanco>::RegistrarChamada(&TF_Bancos::Selecionar);
    // The process window adds its processes to petition events of the
    // users' types.
    RegistrarEventosPeticionamento();
    // A petition's parameters are typed in the shell's parameter dialog
    // while the text converts to PDF.
    TFabrica<IParametrosPeticao>::RegistrarChamada(&TfrmEditorParametros::Parametros);
    // The process window consults its process on the court's portal.
    RegistrarConsultaProcessoOnline();
    // The seizure lots' intermediate petitions: a stored draft of a profile.
    TFabrica<IPeticaoIntermediaria>::RegistrarChamada(&GerarPeticaoIntermediaria);
    // Text reports print raw to the system's queues, and a text to read
    // (a log of errors) opens in the raw text report viewer.
    TFabrica<IImpressoraBruta>::Registrar([] { return std::make_unique<TImpressoraBrutaCups>(); });
    TFabrica<IVisualizadorTextoRelatorio>::RegistrarChamada(&TF_Relatorio_Texto_Visualizar::Visualizar);
    // The process window's intermediate petitions, loose petitions,
    // reminders and timeline.
    RegistrarPeticionamentoIntermediario();
    RegistrarJanelaPeticionamentoIntermediario();
    RegistrarServicosRelatorios();

    // The process window's "Documentos em lote" opens the batch printing.
    RegistrarDocumentosLote();

    // The document generator's register tables: none for this module.
    TFabrica<ITabelasDocumento>::Registrar([] { return std::make_unique<TTabelasDocumentoKolt>(); });
}


void RegistrarJanelasDoPrograma()
{
    RegistrarGerenciadorAcessos();
    RegistrarFerramentasSQL();
    RegistrarFerramentasEscritorio();
    RegistrarJanelasFormula();
    RegistrarJanelasDicionario();
    RegistrarJanelasPessoas();
    RegistrarJanelasOcorrencias();
    RegistrarJanelasLayouts();
    RegistrarJanelasPagamentos();
    RegistrarJanelasDividas();
    RegistrarJanelasAcordos();
    RegistrarJanelasExecucaoLotes();
    RegistrarJanelasProcessosExecucao();
    RegistrarJanelasInscricao();
    RegistrarJanelasRelatorios();
    RegistrarJanelasTroca();
    RegistrarJanelaConfigEnvioAjuizamento();
    RegistrarJanelaPerfisPeticionamento();
    RegistrarJanelaAjuizamentoEletronico();
    RegistrarJanelaMontagemKitPeticao();
    RegistrarJanelasDocumentos();
    // The subpoena desk and the intermediate petition list.
    RegistrarJanelaIntimacoes();
    // The situational panel.
    RegistrarJanelaPainelSituacional();
}

std::vector<TFabricaNecessaria> FabricasDoPrograma()
{
    return {
        FabricaNecessaria<IDialogoFiltro>(),
        FabricaNecessaria<IVisualizadorMemoria>(),
        FabricaNecessaria<ICriadorPaginaWeb>(),
        FabricaNecessaria<IConsoleSQL>(),
        FabricaNecessaria<IJanelaLogin>(),
        FabricaNecessaria<ITrocaSenha>(),
        FabricaNecessaria<IJanelaAcessosDisponiveis>(),
        FabricaNecessaria<IJanelaSelecaoPessoa>(),
        FabricaNecessaria<ISeletorImovel>(),
        FabricaNecessaria<ICarregarTodasPessoas>(),
        FabricaNecessaria<ISeletorEndereco>(),
        FabricaNecessaria<IImprimirComEscolha>(),
        FabricaNecessaria<IFichaSubDic>(),
        FabricaNecessaria<IRelatorioSubDic>(),
        FabricaNecessaria<IEditorTextoRico>(),
        FabricaNecessaria<IPesquisaUsuario>(),
        FabricaNecessaria<IAtualizadorBanco>(),
        FabricaNecessaria<IJanelaProcesso>(),
        FabricaNecessaria<IHistoricoLinhas>(),
        FabricaNecessaria<IJanelasImpressao>(),
        FabricaNecessaria<IAtualizaDivida>(),
        FabricaNecessaria<IDepositoJudicial>(),
        FabricaNecessaria<IPenhora>(),
        FabricaNecessaria<IProtesto>(),
        FabricaNecessaria<IValoresExecucao>(),
        FabricaNecessaria<IAbrirAcordoNovo>(),
        FabricaNecessaria<IObjetosAcordoDivida>(),
        FabricaNecessaria<ISeletorCertificado>(),
        FabricaNecessaria<IAjuizarDividas>(),
        FabricaNecessaria<IRelatorioInscricao>(),
        FabricaNecessaria<INovoLoteExecucao>(),
        FabricaNecessaria<IImprimirCertidao>(),
        FabricaNecessaria<IImprimirLivroDivida>(),
        FabricaNecessaria<IProcuradorLogado>(),
        FabricaNecessaria<IPegarLivro>(),
        FabricaNecessaria<ICriarImprimirCarne>(),
        FabricaNecessaria<INotificarDividasLote>(),
        FabricaNecessaria<ICriarAreaTrabalho>(),
        FabricaNecessaria<IFinalizarProcessoRevisao>(),
        FabricaNecessaria<ICancelamentoAcordos>(),
        FabricaNecessaria<IInscricaoIndividual>(),
        FabricaNecessaria<ISeletorBanco>(),
        FabricaNecessaria<IParametrosPeticao>(),
        FabricaNecessaria<IConsultaProcessoOnline>(),
        FabricaNecessaria<IPeticaoIntermediaria>(),
        FabricaNecessaria<IImpressoraBruta>(),
        FabricaNecessaria<IVisualizadorTextoRelatorio>(),
        FabricaNecessaria<IPeticionamentoIntermediario>(),
        FabricaNecessaria<IPeticionamentosProcesso>(),
        FabricaNecessaria<IEventoProcessos>(),
        FabricaNecessaria<IPeticaoAvulsa>(),
        FabricaNecessaria<ILembreteProcessos>(),
        FabricaNecessaria<ITimelineExecucao>(),
        FabricaNecessaria<IPrepararDeliberacao247>(),

        FabricaNecessaria<IDocumentosLote>(),
        FabricaNecessaria<ITabelasDocumento>(),
        // Not checked: IClienteTribunalRJ. Its client lives in the courts
        // library beside the one caller (GetWebService), so no library order
        // can leave it out; the factory is there for the tests to put a
        // double in its place, and only a municipality outside São Paulo
        // ever asks for it. Should it be missing, that filing is refused
        // with its name (EFabricaAusente) and the program goes on.
    };
}

void ConferirFabricas()
{
    const QStringList ausentes = FabricasAusentes(FabricasDoPrograma());
    if (!ausentes.isEmpty())
        throw EFabricaAusente(QStringLiteral("O programa não pode iniciar: faltam as implementações de %1. "
                                             "Avise o suporte.")
                                  .arg(ausentes.join(QStringLiteral(", "))));
}
