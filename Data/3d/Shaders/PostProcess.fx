// The image passes: blurs, the low-luminance cut and the glow assembly for
// the glow pass, and the final combination of the main and glow images.
// Each pass's render context selects its part through the flags.
float4 HalfTexel = {0, 0, 0, 0};
float4 GlowStrength = {1, 1, 1, 1};
float4 GlowThreshold = {0.7, 0.7, 0.7, 0.7};
float4x4 ColorSpace = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
texture MainMap < string NTM = "base"; >;
texture GlowMap < string NTM = "shader"; int NTMIndex = 0; >;

vertexshader ScreenVS(vec3 aPosition : POSITION, vec2 aUV : TEXCOORD0)
{
    out vec2 vUV;
    void main()
    {
        vUV = aUV + HalfTexel.xy;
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
        vec2 vStep = HalfTexel.xy * 2.0;
        vMain = 0.25 * (texture(MainMap, vUV + vec2(vStep.x, 0.0)) + texture(MainMap, vUV - vec2(vStep.x, 0.0)) +
                        texture(MainMap, vUV + vec2(0.0, vStep.y)) + texture(MainMap, vUV - vec2(0.0, vStep.y)));
#elif BlurMethod == 2 || BlurMethod == 3
#if BlurMethod == 2
        vec2 vStep = vec2(HalfTexel.x * 2.0, 0.0);
#else
        vec2 vStep = vec2(0.0, HalfTexel.y * 2.0);
#endif
        vMain = 0.4 * vMain + 0.25 * (texture(MainMap, vUV + vStep) + texture(MainMap, vUV - vStep)) +
                0.05 * (texture(MainMap, vUV + 2.0 * vStep) + texture(MainMap, vUV - 2.0 * vStep));
#endif
#if RemoveLowLuminance
        vMain.rgb = max(vMain.rgb - GlowThreshold.rgb, vec3(0.0));
#endif
#if GlowAssembly
        vMain.rgb += texture(GlowMap, vUV).rgb;
#endif
#if PostFinal
        vMain = ColorSpace * (vMain + GlowStrength * texture(GlowMap, vUV));
        vMain.a = 1.0;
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
