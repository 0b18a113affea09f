// The image passes: blurs, the low-luminance cut and the glow assembly for
// the glow pass, and the final combination of the main and glow images.
// Each pass's render context selects its part through the flags.
// The passes give the half texel of the target drawn into ("TexOffset"),
// the glow threshold and strength, the colour space of the renderer and
// whether the final image keeps the scene's alpha.
float4 TexOffset = {0, 0, 0, 0};
float g_fGlowStrength = 1;
float g_fGlowThreshold = 0.75;
float g_fPostKeepAlpha = 0;
float3x3 g_mPostProcessColorSpace = {1, 0, 0, 0, 1, 0, 0, 0, 1};
texture MainMap < string NTM = "base"; >;
texture GlowMap < string NTM = "shader"; int NTMIndex = 0; >;
texture GlowMap2 < string NTM = "shader"; int NTMIndex = 1; >;

vertexshader ScreenVS(vec3 aPosition : POSITION, vec2 aUV : TEXCOORD0)
{
    out vec2 vUV;
    void main()
    {
        // GL samples texel centres at pixel centres: the half texel only
        // sizes the blur steps.
        vUV = aUV;
        gl_Position = vec4(aPosition.xy * 2.0 - 1.0, 0.0, 1.0);
    }
}

pixelshader PostPS
{
    in vec2 vUV;
    out vec4 oColour;
    void main()
    {
        vec4 vMain = texture(MainMap, vUV);
#if BlurMethod == 1
        vec2 vStep = TexOffset.xy * 2.0;
        vMain = 0.25 * (texture(MainMap, vUV + vec2(vStep.x, 0.0)) + texture(MainMap, vUV - vec2(vStep.x, 0.0)) +
                        texture(MainMap, vUV + vec2(0.0, vStep.y)) + texture(MainMap, vUV - vec2(0.0, vStep.y)));
#elif BlurMethod == 2 || BlurMethod == 3
#if BlurMethod == 2
        vec2 vStep = vec2(TexOffset.x * 2.0, 0.0);
#else
        vec2 vStep = vec2(0.0, TexOffset.y * 2.0);
#endif
        vMain = 0.4 * vMain + 0.25 * (texture(MainMap, vUV + vStep) + texture(MainMap, vUV - vStep)) +
                0.05 * (texture(MainMap, vUV + 2.0 * vStep) + texture(MainMap, vUV - 2.0 * vStep));
#endif
#if RemoveLowLuminance
        vMain.rgb = max(vMain.rgb - vec3(g_fGlowThreshold), vec3(0.0));
#endif
#if GlowAssembly
#if HasShaderMap0
        vMain.rgb += texture(GlowMap, vUV).rgb;
#endif
#if HasShaderMap1
        vMain.rgb += texture(GlowMap2, vUV).rgb;
#endif
#endif
#if PostFinal
#if HasShaderMap0
        vMain.rgb += g_fGlowStrength * texture(GlowMap, vUV).rgb;
#endif
        // A preview keeps its coverage, so the window under it shows where
        // nothing is drawn; the screen's frame is opaque.
        vMain = vec4(g_mPostProcessColorSpace * vMain.rgb, mix(1.0, vMain.a, g_fPostKeepAlpha));
#endif
#if Gutter
        vMain = vec4(0.0, 0.0, 0.0, 1.0);
#endif
        oColour = vMain;
    }
}

technique PostProcess < string classname = "PostProcess"; string shadername = "PostProcess"; >
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        VertexShader = ScreenVS;
        PixelShader = PostPS;
    }
}
